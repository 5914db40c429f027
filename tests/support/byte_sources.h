#pragma once
// Byte sources for the log tests: a log in memory handed out in chunks of a fixed size, and
// one whose read fails after a number of bytes. Both read bytes that the caller keeps.
#include <algorithm>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>

#include "core/failures.h"
#include "core/platform/input_file.h"

namespace morvane::testing {

class ChunkedSource : public ByteSource {
public:
    // From failAt bytes on, every read throws EInOutError(code).
    ChunkedSource(std::string_view bytes, size_t chunk, size_t failAt = kNever, int code = 0)
        : bytes_(bytes), chunk_(chunk), failAt_(failAt), code_(code) {}
    size_t read(char* buf, size_t size) override {
        if (pos_ >= failAt_) throw EInOutError(code_);
        const size_t n = std::min({size, chunk_, bytes_.size() - pos_, failAt_ - pos_});
        std::memcpy(buf, bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    static constexpr size_t kNever = std::numeric_limits<size_t>::max();
    std::string_view bytes_;
    size_t chunk_;
    size_t failAt_;
    int code_;
    size_t pos_ = 0;
};

// Hands out the first failAt bytes, then throws EInOutError(code) as InputFile does when a
// read fails. The bytes stay the caller's.
class FailingSource : public ChunkedSource {
public:
    FailingSource(std::string_view bytes, size_t failAt, int code)
        : ChunkedSource(bytes, std::numeric_limits<size_t>::max(), failAt, code) {}
};

}  // namespace morvane::testing
