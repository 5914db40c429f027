#pragma once
// A binary log read in parts, with the one walk's result byte for byte. A resync inside a log
// can find other messages than the walk from its start, so each part's walk is a guess that
// is checked: the file is cut into parts that threads walk one after another, each reading its
// part at its offset. The first part is walked from the log's start; a later part walks from
// its border as if damage stood there, under the types known when it was taken, on past its
// end to its first message start at or past the next border, and marks its states over the
// first bytes, where the walk before it can end. The parts are joined in file order: where
// the walk before a part ended, the part is taken from there on only when its walk stood there
// in the same state (the same offset and types, and the same damage state or a message that
// ends damage whatever it was); otherwise the part is walked again from there.
#include <cstddef>

#include "core/flightlog/binary_log_reader.h"
#include "core/flightlog/log_lines.h"
#include "core/flightlog/message_format.h"
#include "core/flightlog/text_log_parts.h"
#include "core/platform/input_file.h"

namespace morvane {

// How the parts were joined: taken from their walk's guess, or walked again by the joining
// thread; and how many guesses were taken again (by any thread) after an FMT changed the
// types that they had been walked under.
struct BinaryPartsJoined {
    size_t taken = 0;
    size_t walkedAgain = 0;
    size_t guessedAgain = 0;
};

// Reads the whole of source, a binary log that readsAt(), in parts of partSize bytes (the
// first at most 1 MB; with a sink at most a quarter of kHandedOnChunkSize) on threads threads,
// each walking two parts side by side; the calling one among them joins the parts and tells
// onProgress: each multiple of kReadProgressEvery once, ascending, once every earlier message
// has been counted. The kept lines and their numbers, the counts, the damage and the FMT
// catalogue are the one walk's (scanBinaryLog). Throws a Failure when the log does not begin
// with a valid FMT of FMT. joined, when given, counts how the parts after the first were joined.
LogScan readBinaryLogInParts(ByteSource& source, size_t threads, LineSelection selection,
                             const ReadProgress& onProgress = {}, FmtCatalogue* formats = nullptr,
                             size_t partSize = kLogChunkSize, size_t blockSize = kBinaryBlockSize,
                             BinaryPartsJoined* joined = nullptr);

}  // namespace morvane
