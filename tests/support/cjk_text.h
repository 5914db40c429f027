#pragma once
// Whether a window's text holds anything of a Chinese window (the ranges of cjk_chars.h).
#include <QString>

#include "tests/support/cjk_chars.h"

namespace morvane::testing {

inline bool hasCjk(const QString& text) {
    for (const char32_t c : text.toUcs4())
        if (isCjk(c)) return true;
    return false;
}

}  // namespace morvane::testing
