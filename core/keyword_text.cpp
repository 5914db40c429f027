/*
 * Converts a typed keyword from UTF-8 to CP936, with the codec's lossy flag deciding between
 * returning and throwing.
 */
#include "core/keyword_text.h"

#include "core/failures.h"
#include "core/platform/codec.h"

namespace morvane {

std::string keywordFromUtf8(std::string_view typed) {
    bool lossy = false;
    std::string bytes = utf8ToCp936(typed, &lossy);
    if (lossy) throw EKeywordError();
    return bytes;
}

}  // namespace morvane
