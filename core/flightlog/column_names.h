#pragma once
// The one table of column names that the formats of different eras spell differently:
// each pair counts as one name wherever a column is looked up by name (the fields chosen by
// name, the flight check, the exports).
#include <array>
#include <string_view>

#include "core/flightlog/message_format.h"

namespace morvane {

struct ColumnAlias {
    std::string_view name;   // the long one of the older formats
    std::string_view other;  // the newer or shorter spelling
};

inline constexpr std::array<ColumnAlias, 4> kColumnAliases{{{"Lng", "Lon"}, {"Roll", "R"}, {"Pitch", "P"}, {"Yaw", "Y"}}};

// The field of a column (1 = the first column) under its name or its alias, 0 when the
// format has neither.
int fieldOfColumn(const MessageFormat& format, std::string_view name);

}  // namespace morvane
