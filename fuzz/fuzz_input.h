#pragma once
// Takes a fuzzer's bytes apart into the choices of one run: small numbers first, then
// pieces of text, then whatever is left.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace morvane::fuzz {

class FuzzInput {
public:
    FuzzInput(const uint8_t* data, size_t size) : rest_(reinterpret_cast<const char*>(data), size) {}

    bool empty() const { return rest_.empty(); }

    // One byte as a number; 0 once the input is used up.
    uint8_t byte() {
        if (rest_.empty()) return 0;
        const auto b = static_cast<uint8_t>(rest_.front());
        rest_.remove_prefix(1);
        return b;
    }

    // A piece of up to maxLength bytes, its length taken from the input first.
    std::string_view piece(size_t maxLength) {
        const size_t n = maxLength == 0 ? 0 : byte() % (maxLength + 1);
        return take(n);
    }

    std::string_view take(size_t n) {
        if (n > rest_.size()) n = rest_.size();
        const std::string_view s = rest_.substr(0, n);
        rest_.remove_prefix(n);
        return s;
    }

    std::string_view rest() { return take(rest_.size()); }

private:
    std::string_view rest_;
};

}  // namespace morvane::fuzz
