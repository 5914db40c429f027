#pragma once
// The window's language for one test: set on construction, Chinese (the default) again on
// destruction, so that no other test sees it. With hasCjk for the texts it gives.
#include "core/language.h"
#include "tests/support/cjk_chars.h"

namespace morvane::testing {

class ShownLanguage {
public:
    explicit ShownLanguage(Language language) { setShownLanguage(language); }
    ~ShownLanguage() { setShownLanguage(Language::Chinese); }
    ShownLanguage(const ShownLanguage&) = delete;
    ShownLanguage& operator=(const ShownLanguage&) = delete;
};

}  // namespace morvane::testing
