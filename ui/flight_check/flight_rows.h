#pragma once
// The rows that the table, the map and the timeline share: one per matched pair, one per
// photo without a trigger, one per trigger without a photo. A row is what a click selects,
// whichever view it comes from.
#include <vector>

#include "core/check/flight_report.h"

namespace morvane::ui {

struct FlightRow {
    int trigger = -1;  // index into FlightReport::triggers, -1 for a photo without a trigger
    int photo = -1;    // index into FlightReport::photos, -1 for a trigger without a photo
    bool matched() const { return trigger >= 0 && photo >= 0; }
    bool operator==(const FlightRow&) const = default;
};

// What went wrong comes first: photos without a trigger (listing order), then triggers
// without a photo (log order), then the pairs (log order).
std::vector<FlightRow> flightRows(const check::FlightReport& report);

// The row that holds this trigger or this photo, -1 when none does.
int rowOfTrigger(const std::vector<FlightRow>& rows, int trigger);
int rowOfPhoto(const std::vector<FlightRow>& rows, int photo);

}  // namespace morvane::ui
