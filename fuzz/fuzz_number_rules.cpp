// The number rules of a stored flag value, against a small model that reads the rules as
// a grammar and works out values in wide arithmetic.
#include <optional>
#include <string>

#include "core/survey/settings_store.h"

namespace {

bool isDec(char c) { return c >= '0' && c <= '9'; }
bool isHex(char c) { return isDec(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Only leading spaces are skipped; a trailing one fails the digit test and refuses the whole text.
std::optional<int32_t> model(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && t[i] == ' ') ++i;
    t.remove_prefix(i);
    if (t.empty()) return std::nullopt;
    bool negative = false;
    bool hex = false;
    // A sign rules out a hex prefix: after it only decimal digits pass, so "-$10" gives nullopt.
    if (t[0] == '-' || t[0] == '+') {
        negative = t[0] == '-';
        t.remove_prefix(1);
    } else if (t[0] == '$' || t[0] == 'x' || t[0] == 'X') {
        hex = true;
        t.remove_prefix(1);
    } else if (t.size() >= 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        hex = true;
        t.remove_prefix(2);
    }
    // A lone "-", "$" or "0x" ends here, having no digits.
    if (t.empty()) return std::nullopt;
    __int128 v = 0;
    for (const char c : t) {
        if (hex ? !isHex(c) : !isDec(c)) return std::nullopt;
        const int digit = isDec(c) ? c - '0' : (c | 0x20) - 'a' + 10;
        v = v * (hex ? 16 : 10) + digit;
        // Tested after each digit, so v cannot overflow however long the text; leading zeros may
        // run on.
        if (v > (__int128{1} << 40)) return std::nullopt;  // far beyond either limit
    }
    if (hex) {
        if (v > 0xFFFFFFFF) return std::nullopt;
        // Hex covers all 32 bits and wraps: "$FFFFFFFF" gives -1.
        return static_cast<int32_t>(static_cast<uint32_t>(v));
    }
    // Negated before the range test, so "-2147483648" passes while "2147483648" is refused.
    if (negative) v = -v;
    if (v < INT32_MIN || v > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(v);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Compares optionals: both must refuse, or both give the same value.
    if (morvane::parseStoredNumber(text) != model(text)) __builtin_trap();
    return 0;
}
