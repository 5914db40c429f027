#pragma once
// The summary line of the flight check: photos, triggers, pairs, the clock offset and the
// verdict, green when every photo and every trigger found its match, red otherwise.
#include <QColor>
#include <QString>

#include "core/check/flight_report.h"

namespace morvane::ui {

QString summaryText(const check::FlightReport& report);
QColor summaryColour(const check::FlightReport& report);

}  // namespace morvane::ui
