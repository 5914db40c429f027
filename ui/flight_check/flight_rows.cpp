/*
 * Turns a report into the shared row list in three passes and finds a row again by linear search.
 */
#include "ui/flight_check/flight_rows.h"

#include <algorithm>

namespace morvane::ui {

std::vector<FlightRow> flightRows(const check::FlightReport& report) {
    std::vector<FlightRow> rows;
    const int photos = static_cast<int>(report.photos.size());
    const int triggers = static_cast<int>(report.triggers.size());
    // An upper bound, since a pair takes one row for two entries: 3 photos and 4 triggers with 2
    // pairs give 1 + 2 + 2 = 5 rows.
    rows.reserve(static_cast<size_t>(photos + triggers));
    for (int p = 0; p < photos; ++p)
        if (report.photos[static_cast<size_t>(p)].trigger < 0) rows.push_back({-1, p});
    for (int t = 0; t < triggers; ++t)
        if (report.triggers[static_cast<size_t>(t)].photo < 0) rows.push_back({t, -1});
    // Pairs are read from the trigger's side alone, so each gives one row.
    for (int t = 0; t < triggers; ++t)
        if (const int p = report.triggers[static_cast<size_t>(t)].photo; p >= 0) rows.push_back({t, p});
    return rows;
}

int rowOfTrigger(const std::vector<FlightRow>& rows, int trigger) {
    // Without this, -1 would match the first row that has no trigger.
    if (trigger < 0) return -1;
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const FlightRow& r) { return r.trigger == trigger; });
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

int rowOfPhoto(const std::vector<FlightRow>& rows, int photo) {
    if (photo < 0) return -1;
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const FlightRow& r) { return r.photo == photo; });
    return it == rows.end() ? -1 : static_cast<int>(it - rows.begin());
}

}  // namespace morvane::ui
