#pragma once
// A text log read in parts: the file is cut into chunks that threads take one after another,
// each reading its chunk at its offset and scanning it by itself; a chunk owns the lines that
// begin in it (the first begins after an LF) and reads on past its end to finish its last.
// The parts are joined in file order into what one pass over the log gives: the same kept
// lines, counts, FMT catalogue (a later definition holding from where it stands), progress
// (each multiple of kReadProgressEvery once, ascending, told when every earlier line has been
// counted) and 0x1A end of log.
#include <cstddef>
#include <string>

#include "core/flightlog/log_kind.h"
#include "core/flightlog/log_lines.h"
#include "core/flightlog/message_format.h"
#include "core/flightlog/text_log_reader.h"
#include "core/platform/input_file.h"

namespace morvane {

// Large enough that a chunk's start (finding its first line, a thread taking it) costs
// nothing beside its copy and scan; small enough that the last chunks keep every thread busy.
constexpr size_t kLogChunkSize = size_t{8} << 20;

// A conversion, which keeps every line and hands it on once joined, reads in parts at most
// this large, each part's room used again once joined: the parts read ahead of the join (one
// per thread and two more) then hold about 10 MB whatever the cores, far below its memory
// bound (8 MB parts, freed and allocated afresh, held 126-206 MB on eight cores).
constexpr size_t kHandedOnChunkSize = size_t{1} << 20;

// How many threads read a log of size bytes in parts on this process's cores; 1 where the
// sequential read is as fast (one core, a log of one or two chunks).
size_t textReadThreads(size_t size, size_t chunkSize = kLogChunkSize);

// Reads the whole of source, which readsAt(), in parts of chunkSize bytes on threads threads
// (the calling one among them); onProgress runs on the calling thread. With a sink, the parts
// are at most kHandedOnChunkSize.
LogScan readTextLogInParts(ByteSource& source, size_t threads, LineSelection selection, const ReadProgress& onProgress,
                           FmtCatalogue* formats, size_t chunkSize = kLogChunkSize);

// The lines of one part: those that begin in [part.from, part.to) of source, which
// readsAt(); part.from is a line start (0 or just after an LF). The last line is read to
// its LF, past part.to.
// keptRoom as scanTextLines takes it.
TextScan readTextPart(ByteSource& source, LogPart part, LineSelection selection, FmtCatalogue* formats,
                      std::string keptRoom = {});

}  // namespace morvane
