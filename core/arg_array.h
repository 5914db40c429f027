#pragma once
// SplitToArgArray: one line split at one delimiter byte into 255 fields.
#include <string>
#include <vector>

namespace morvane {

using ArgArray = std::vector<std::string>;
constexpr size_t kArgArraySize = 255;

// Field 0 is the text before the first delimiter, field k the text after delimiter k; the
// elements after the last field are empty. Fields are not trimmed. A line with more than
// 254 delimiters keeps fields 0 to 253 exact, and element 254 holds the rest of the line
// from after delimiter 254, its further delimiters included.
ArgArray SplitToArgArray(std::string line, char delimiter);

}  // namespace morvane
