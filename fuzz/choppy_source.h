#pragma once
// A log handed out in pieces whose sizes cycle through a short list, never more than asked:
// the fuzzers' way to cut a log at any place a real read might.
#include <algorithm>
#include <string_view>
#include <vector>

#include "core/platform/input_file.h"

namespace morvane::fuzz {

class ChoppySource : public ByteSource {
public:
    ChoppySource(std::string_view bytes, std::vector<size_t> pieces) : bytes_(bytes), pieces_(std::move(pieces)) {}
    size_t read(char* buf, size_t size) override {
        size_t n = std::min({size, bytes_.size() - at_, pieces_[turn_++ % pieces_.size()]});
        // A piece of 0 would read as the end of the log; only the real end may give 0.
        if (n == 0) n = std::min(size, bytes_.size() - at_);
        std::copy_n(bytes_.data() + at_, n, buf);
        at_ += n;
        return n;
    }

private:
    std::string_view bytes_;
    std::vector<size_t> pieces_;
    size_t at_ = 0;
    size_t turn_ = 0;
};

}  // namespace morvane::fuzz
