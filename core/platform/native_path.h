#pragma once
// Paths are native bytes (UTF-8 on Linux), the exact bytes that the file system gave or the
// user typed; files are opened and created by them. The code page form below is only for
// the texts shown and the POS text, never for opening a file.
#include <string>
#include <string_view>

namespace morvane {

// The code page 936 form of a native path or name; a character that the code page cannot
// hold becomes "?".
std::string pathText(std::string_view nativePath);

// Whether the code page can hold every character of a native name.
bool fitsCodePage(std::string_view nativeName);

}  // namespace morvane
