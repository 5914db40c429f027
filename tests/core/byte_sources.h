#pragma once
// Byte sources for the log tests: a log in memory handed out in chunks of a fixed size, and
// one whose read fails after a number of bytes.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "core/failures.h"
#include "core/platform/input_file.h"

namespace morvane::testing {

class ChunkedSource : public ByteSource {
public:
    ChunkedSource(std::string_view bytes, size_t chunk) : bytes_(bytes), chunk_(chunk) {}
    size_t read(char* buf, size_t size) override {
        const size_t n = std::min({size, chunk_, bytes_.size() - pos_});
        std::memcpy(buf, bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    std::string_view bytes_;
    size_t chunk_;
    size_t pos_ = 0;
};

// Hands out the first failAt bytes, then throws EInOutError(code) as InputFile does when a
// read fails.
class FailingSource : public ByteSource {
public:
    FailingSource(std::string bytes, size_t failAt, int code)
        : bytes_(std::move(bytes)), failAt_(failAt), code_(code) {}
    size_t read(char* buf, size_t size) override {
        if (pos_ >= failAt_) throw EInOutError(code_);
        const size_t n = std::min({size, failAt_ - pos_, bytes_.size() - pos_});
        std::memcpy(buf, bytes_.data() + pos_, n);
        pos_ += n;
        return n;
    }

private:
    std::string bytes_;
    size_t failAt_;
    int code_;
    size_t pos_ = 0;
};

}  // namespace morvane::testing
