/*
 * Looks up rows in the two constant tables and joins their option names into readable lists.
 * Lookup by enum value returns a reference and falls back to the first row, while lookup by option
 * text returns a pointer that is null for an unknown option, so callers must test it.
 */
#include "core/check/export_layouts.h"

#include <vector>

namespace morvane::check {
namespace {

std::string listed(const std::vector<std::string_view>& items, std::string_view separator, std::string_view last) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        // The final item takes last in front of it instead of separator, as in "alt, relalt or
        // gpsalt"; two items are joined by last alone.
        if (i > 0) out += i + 1 == items.size() ? last : separator;
        out += items[i];
    }
    return out;
}

}  // namespace

const ExportLayout& exportLayout(ExportFormat format) {
    for (const ExportLayout& l : kExportLayouts)
        if (l.format == format) return l;
    return kExportLayouts.front();
}

const ExportLayout* exportLayoutNamed(std::string_view option) {
    for (const ExportLayout& l : kExportLayouts)
        if (l.option == option) return &l;
    return nullptr;
}

const AltitudeChoice& altitudeChoice(AltitudeColumn altitude) {
    for (const AltitudeChoice& a : kAltitudeChoices)
        if (a.altitude == altitude) return a;
    return kAltitudeChoices.front();
}

const AltitudeChoice* altitudeChoiceNamed(std::string_view option) {
    for (const AltitudeChoice& a : kAltitudeChoices)
        if (a.option == option) return &a;
    return nullptr;
}

std::string layoutOptionList(std::string_view first, std::string_view separator, std::string_view last) {
    std::vector<std::string_view> items;
    // An empty first is left out, or the list would open with a separator.
    if (!first.empty()) items.push_back(first);
    for (const ExportLayout& l : kExportLayouts) items.push_back(l.option);
    return listed(items, separator, last);
}

std::string altitudeOptionList() {
    std::vector<std::string_view> items;
    for (const AltitudeChoice& a : kAltitudeChoices) items.push_back(a.option);
    return listed(items, ", ", " or ");
}

}  // namespace morvane::check
