#pragma once
// Byte sources for the log tests: a log in memory handed out in chunks of a fixed size, one
// whose read fails after a number of bytes, and one that reads at any offset. All read bytes
// that the caller keeps.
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

// A log in memory that reads at any offset, as a regular file does; from failAt bytes on, a
// read at or past it throws EInOutError(code).
class MemoryFile : public ByteSource {
public:
    explicit MemoryFile(std::string_view bytes, size_t failAt = std::numeric_limits<size_t>::max(), int code = 0)
        : bytes_(bytes), failAt_(failAt), code_(code) {}
    size_t read(char* buf, size_t size) override {
        const size_t n = readAt(static_cast<int64_t>(pos_), buf, size);
        pos_ += n;
        return n;
    }
    size_t sizeHint() const override { return bytes_.size(); }
    bool readsAt() const override { return true; }
    size_t readAt(int64_t offset, char* buf, size_t size) override {
        const auto at = static_cast<size_t>(offset);
        if (at + size > failAt_) throw EInOutError(code_);
        if (at >= bytes_.size()) return 0;
        const size_t n = std::min(size, bytes_.size() - at);
        std::memcpy(buf, bytes_.data() + at, n);
        return n;
    }

private:
    std::string_view bytes_;
    size_t failAt_;
    int code_;
    size_t pos_ = 0;
};

}  // namespace morvane::testing
