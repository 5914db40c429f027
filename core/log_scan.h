#pragma once
// Reading a log as lines, and keeping the lines that begin with a keyword.
//
// Line rules: LF ends a line; a CR before an LF belongs to that line end and any other CR
// is dropped without ending the line; bytes after the last LF form one more line (even
// CRs alone); a line whose first byte in the file is 0x1A ends the log. A 0x1A anywhere
// else is an ordinary byte, and so is NUL.
//
// The scan reads large blocks and looks at a line's bytes only as far as it must: a line
// that is not kept is counted and passed over, never copied, so memory grows with the kept
// lines only.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/flightlog/message_format.h"
#include "core/platform/input_file.h"

namespace morvane {

// What a binary log's read skipped; a text log has none.
struct LogDamage {
    int64_t places = 0;       // runs of bytes skipped, each told once
    int64_t bytes = 0;        // bytes in them
    int64_t undecodable = 0;  // framed messages whose format cannot be decoded
    bool cutShort = false;    // a text log's last kept line has no line end and fewer fields
                              // than the kept line before it: the log may be cut short
    bool any() const { return places > 0 || undecodable > 0; }
};

struct LogScan {
    int64_t linesRead = 0;
    int64_t linesKept = 0;
    std::string kept;  // the kept lines, each followed by CR LF (the join rule)
    LogDamage damage;
};

struct LineSelection {
    std::string_view keyword;  // keep the lines that begin with it, byte for byte; "" keeps none
    bool keepAll = false;      // keep every line (the line rules alone)
};

// Small enough to stay in the cache and the TLB's reach between the copy out of the page
// cache and the scan: 256 KiB and more read 1 GB several times slower here.
constexpr size_t kLogBlockSize = size_t{128} << 10;
constexpr int64_t kReadProgressEvery = 100000;

// onProgress(linesRead) runs each time linesRead reaches a multiple of kReadProgressEvery.
// formats, when given, receives the FMT lines (lines that begin "FMT, " once their CRs are
// dropped, as the line rules read them) of the same pass.
LogScan scanLog(ByteSource& source, LineSelection selection,
                const std::function<void(int64_t)>& onProgress = {}, size_t blockSize = kLogBlockSize,
                FmtCatalogue* formats = nullptr);

}  // namespace morvane
