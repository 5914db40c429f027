#pragma once
// Whether a text holds anything of a Chinese window: CJK characters, their punctuation
// (，：。【】) and full-width forms. "…", "·" and "→" are not counted: English uses them too.
#include <QString>

namespace morvane::testing {

inline bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FA1F);
}

inline bool hasCjk(const QString& text) {
    for (const char32_t c : text.toUcs4())
        if (isCjk(c)) return true;
    return false;
}

}  // namespace morvane::testing
