#pragma once
// The one rule for filling a text's values in: "%1" ... "%9" stand for the values given, and
// in English a count of 1 takes the singular of the word after it ("1 photo", not "1 photos").
// Works on UTF-8 and on code page 936 bytes alike: "%" is never part of a double-byte
// character in either.
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/language.h"

namespace morvane {

std::string fillIn(std::string_view pattern, Language language, std::initializer_list<std::string> values);

}  // namespace morvane
