// The number rules of a stored flag value. Written out by hand rather than with strtol or
// from_chars: those skip tabs, take a sign before "0x" and accept other forms that a
// stored flag must not take.
#include <string_view>

#include "core/survey/settings_store.h"

namespace morvane {
namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// At least one hex digit and nothing else; at most eight after the leading zeros, taken
// as a 32-bit pattern.
std::optional<int32_t> parseHex(std::string_view digits) {
    if (digits.empty()) return std::nullopt;
    uint32_t pattern = 0;
    int significant = 0;
    for (const char c : digits) {
        const int d = hexDigit(c);
        if (d < 0) return std::nullopt;
        if (significant == 0 && d == 0) continue;
        if (++significant > 8) return std::nullopt;
        pattern = (pattern << 4) | static_cast<uint32_t>(d);
    }
    return static_cast<int32_t>(pattern);
}

// At least one decimal digit and nothing else; the value within the 32-bit range.
std::optional<int32_t> parseDecimal(std::string_view digits, bool negative) {
    if (digits.empty()) return std::nullopt;
    const int64_t limit = negative ? 2147483648LL : 2147483647LL;
    int64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
        if (value > limit) return std::nullopt;
    }
    return static_cast<int32_t>(negative ? -value : value);
}

}  // namespace

std::optional<int32_t> parseStoredNumber(std::string_view text) {
    const size_t start = text.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    text.remove_prefix(start);
    if (text[0] == '-' || text[0] == '+') return parseDecimal(text.substr(1), text[0] == '-');
    if (text[0] == '$' || text[0] == 'x' || text[0] == 'X') return parseHex(text.substr(1));
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) return parseHex(text.substr(2));
    return parseDecimal(text, false);
}

}  // namespace morvane
