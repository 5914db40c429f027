#pragma once
// A binary flight log (DataFlash messages) read as the lines of its text form: each
// message stands for one line, and the keyword rule of text logs applies to that line.
// Only kept messages are formatted; a message is kept or passed over from its name alone
// wherever the name decides. Damage is skipped by the resync rule and counted.
#include <cstdint>
#include <functional>
#include <string_view>

#include "core/flightlog/message_format.h"
#include "core/flightlog/log_lines.h"
#include "core/platform/input_file.h"

namespace morvane {

// The first bytes of a binary log: the header of its first message, the FMT of FMT.
constexpr std::string_view kBinaryLogStart{"\xA3\x95\x80", 3};

// Larger than the text scan's blocks: each block costs the reader thread a wake-up.
constexpr size_t kBinaryBlockSize = size_t{128} << 10;

// Reads the whole source, which begins with kBinaryLogStart. linesRead counts the messages
// decoded (FMT messages among them). Every FMT read is defined in formats, when given.
// Throws a Failure when the log does not begin with a valid FMT of FMT. fromOffsetZero: the
// source's bytes are those that readAt gives from offset 0 on (a whole log file, as the
// text read in parts takes it), so that threads may read its blocks at their offsets.
LogScan scanBinaryLog(ByteSource& source, LineSelection selection, const ReadProgress& onProgress = {},
                      FmtCatalogue* formats = nullptr, size_t blockSize = kBinaryBlockSize,
                      bool fromOffsetZero = false);

}  // namespace morvane
