#pragma once
// SplitToArgArray: one line split at one delimiter byte into 255 fields.
#include <string>
#include <vector>

namespace morvane {

using ArgArray = std::vector<std::string>;
constexpr size_t kArgArraySize = 255;

// Field 0 is the text before the first delimiter, field k the text after delimiter k; the
// elements after the last field are empty. Fields are not trimmed.
ArgArray SplitToArgArray(std::string line, char delimiter);

}  // namespace morvane
