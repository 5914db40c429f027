#pragma once
// A text log cut short in the middle of its last line: the last kept line then has no line
// end and fewer fields than the kept line before it ("30.3484," where a whole line goes on).
#include <string>
#include <string_view>

#include "core/platform/input_file.h"

namespace morvane {

// Passes the bytes of a source on and keeps those after its last LF (up to a bound), so
// that the log's last line can be looked at once it has been read.
class TailKeepingSource : public ByteSource {
public:
    explicit TailKeepingSource(ByteSource& source) : source_(source) {}
    size_t read(char* buf, size_t size) override;
    size_t sizeHint() const override { return source_.sizeHint(); }
    // The bytes after the last LF; nullopt-like false in known() when they passed the bound.
    std::string_view tail() const { return tail_; }
    bool known() const { return known_; }

private:
    ByteSource& source_;
    std::string tail_;
    bool known_ = true;
};

// The same bytes of a source that readsAt() (a log read in parts), read from its end: the
// bytes after its last LF of its first size bytes; false when they pass the bound.
bool tailOfFile(ByteSource& file, size_t size, std::string& tail);

// Whether kept (lines each ending in CR LF) ends in the log's unended last line (tail, the
// bytes after the log's last LF) and that line has fewer fields than the kept line before.
bool lastKeptLineCutShort(std::string_view kept, std::string_view tail);

}  // namespace morvane
