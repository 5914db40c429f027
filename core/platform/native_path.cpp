#include "core/platform/native_path.h"

#include "core/platform/codec.h"

namespace morvane {

std::string toNativePath(std::string_view cp936Path) { return cp936ToUtf8(cp936Path); }

std::string fromNativeName(std::string_view nativeName) { return utf8ToCp936(nativeName); }

}  // namespace morvane
