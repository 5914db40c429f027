#pragma once
// Whether a text holds anything of a Chinese window: CJK characters, their punctuation
// (，：。【】) and full-width forms. "…", "·" and "→" are not counted: English uses them too.
#include <cstddef>
#include <string_view>

namespace morvane::testing {

inline bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

// The same of UTF-8 text.
inline bool hasCjk(std::string_view utf8) {
    for (size_t i = 0; i < utf8.size();) {
        const auto b = static_cast<unsigned char>(utf8[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n && i + static_cast<size_t>(k) < utf8.size(); ++k)
            c = (c << 6) | (static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]) & 0x3F);
        if (isCjk(c)) return true;
        i += static_cast<size_t>(n);
    }
    return false;
}

}  // namespace morvane::testing
