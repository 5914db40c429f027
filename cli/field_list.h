#pragma once
// The --fields list: numbers 1 to 20 and ranges, e.g. "4-6,9-11".
#include <optional>
#include <string_view>

#include "core/survey/survey.h"

namespace morvane::cli {

// The flags with 1 for each listed field and 0 for the others; nullopt when the list is
// not well formed (empty items, numbers outside 1 to 20, a range that runs backwards).
std::optional<FieldFlags> parseFieldList(std::string_view list);

}  // namespace morvane::cli
