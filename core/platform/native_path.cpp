/*
 * Both functions run one conversion to code page 936: pathText keeps its text, fitsCodePage its
 * loss flag.
 */
#include "core/platform/native_path.h"

#include "core/platform/codec.h"

namespace morvane {

std::string pathText(std::string_view nativePath) { return utf8ToCp936(nativePath); }

bool fitsCodePage(std::string_view nativeName) {
    bool lossy = false;
    utf8ToCp936(nativeName, &lossy);
    return !lossy;
}

}  // namespace morvane
