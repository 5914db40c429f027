#pragma once
// Reading a text log as lines, and keeping the lines that begin with a keyword.
//
// Line rules: LF ends a line; a CR before an LF belongs to that line end and any other CR
// is dropped without ending the line; bytes after the last LF form one more line (even
// CRs alone); a line whose first byte in the file is 0x1A ends the log. A 0x1A anywhere
// else is an ordinary byte, and so is NUL.
//
// The scan reads large blocks and looks at a line's bytes only as far as it must: a line
// that is not kept is counted and passed over, never copied, so memory grows with the kept
// lines only.
#include <cstddef>
#include <string>

#include "core/flightlog/log_lines.h"
#include "core/flightlog/message_format.h"
#include "core/platform/input_file.h"

namespace morvane {

// Small enough to stay in the cache and the TLB's reach between the copy out of the page
// cache and the scan: 256 KiB and more read 1 GB several times slower here.
constexpr size_t kLogBlockSize = size_t{128} << 10;

// formats, when given, receives the FMT lines (lines that begin "FMT, " once their CRs are
// dropped, as the line rules read them) of the same pass.
LogScan scanTextLog(ByteSource& source, LineSelection selection, const ReadProgress& onProgress = {},
                    FmtCatalogue* formats = nullptr, size_t blockSize = kLogBlockSize);

// The same, telling whether the read stopped at a 0x1A line (a part of a log read in parts
// ends the log there, and the parts after it are no part of the log).
struct TextScan {
    LogScan scan;
    bool endOfLog = false;
};
// keptRoom, when it has room, holds the kept text (cleared first): a read in parts hands a
// part the room of one already joined, rather than free and allocate a few MB per part.
TextScan scanTextLines(ByteSource& source, LineSelection selection, const ReadProgress& onProgress,
                       FmtCatalogue* formats, size_t blockSize = kLogBlockSize, std::string keptRoom = {});

}  // namespace morvane
