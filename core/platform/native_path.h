#pragma once
// The file-system boundary: the program's paths are code page 936 bytes, Linux names are
// UTF-8.
#include <string>
#include <string_view>

namespace morvane {

std::string toNativePath(std::string_view cp936Path);
std::string fromNativeName(std::string_view nativeName);

}  // namespace morvane
