#pragma once
// Uncertain pairs as the window shows them: a pair that times cannot place (another photo or
// another trigger fits as well) is drawn apart from a sure one in the table, on the timeline
// and on the map, and its hover names both candidates.
#include <QString>

#include "core/check/flight_report.h"
#include "ui/flight_check/flight_rows.h"

namespace morvane::ui {

bool isUncertain(const check::FlightReport& report, const FlightRow& row);
// Whether the trigger's pair is uncertain (false for a trigger without a photo).
bool triggerUncertain(const check::FlightReport& report, int trigger);

// The hover's lines for an uncertain pair, in the window's language: what "uncertain" means
// and the two photos (or the two triggers) that fit; empty for any other row.
QString uncertainText(const check::FlightReport& report, const FlightRow& row);

// rowText, then uncertainText when the row is uncertain.
QString hoverText(const check::FlightReport& report, const FlightRow& row);

}  // namespace morvane::ui
