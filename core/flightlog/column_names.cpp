/*
 * Looks a column up by the name asked for and, only when the format lacks it, by its paired
 * spelling, so a format holding both spellings answers with the one asked for.
 */
#include "core/flightlog/column_names.h"

namespace morvane {
namespace {

std::string_view otherName(std::string_view name) {
    for (const ColumnAlias& a : kColumnAliases) {
        if (name == a.name) return a.other;
        if (name == a.other) return a.name;
    }
    return {};
}

}  // namespace

int fieldOfColumn(const MessageFormat& format, std::string_view name) {
    if (name.empty()) return 0;
    if (const int field = format.fieldOf(name); field != 0) return field;
    const std::string_view other = otherName(name);
    return other.empty() ? 0 : format.fieldOf(other);
}

}  // namespace morvane
