#pragma once
// The keyword as the user typed it, turned into the code page bytes that the fast read
// matches. A character that the code page cannot hold would match only as "?", so such a
// keyword is refused before anything changes.
#include <string>
#include <string_view>

namespace morvane {

// Throws EKeywordError. A private-use character that stands for a byte (the way the text
// area shows bytes that form no character) is taken as that byte, not refused.
std::string keywordFromUtf8(std::string_view typed);

}  // namespace morvane
