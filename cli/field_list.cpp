/*
 * Parses the --fields list item by item, treating a lone number as a range of one, and gives up at
 * the first bad item.
 */
#include "cli/field_list.h"

#include <charconv>

namespace morvane::cli {
namespace {

std::optional<int> fieldNumber(std::string_view s) {
    int n = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), n);
    // The whole text must be digits of a number in range: "4x" stops early and is refused.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size() || n < 1 || n > FieldFlags::kCount)
        return std::nullopt;
    return n;
}

}  // namespace

std::optional<FieldFlags> parseFieldList(std::string_view list) {
    FieldFlags flags;
    if (list.empty()) return std::nullopt;
    for (;;) {
        const size_t comma = list.find(',');
        const std::string_view item = list.substr(0, comma);
        const size_t dash = item.find('-');
        const auto from = fieldNumber(item.substr(0, dash));
        // For "4-6-8" this reads "6-8", which is no number.
        const auto to = dash == std::string_view::npos ? from : fieldNumber(item.substr(dash + 1));
        if (!from || !to || *to < *from) return std::nullopt;
        for (int n = *from; n <= *to; ++n) flags[n] = 1;
        if (comma == std::string_view::npos) return flags;
        // A trailing comma leaves an empty item, refused on the next turn.
        list.remove_prefix(comma + 1);
    }
}

}  // namespace morvane::cli
