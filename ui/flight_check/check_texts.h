#pragma once
// How the flight-check window writes times, offsets and trigger lines: the core's texts,
// as Qt strings. Every figure comes from the core's report. With the contexts of the
// window's own texts (window_texts.h), which every part of the window uses.
#include <QString>

#include "core/check/flight_report.h"
#include "ui/flight_check/flight_rows.h"
#include "ui/window_texts.h"

namespace morvane::ui {

// "2017-04-23 08:00:12.345" (milliseconds, truncated).
QString timeText(check::UtcTime t);
// "+08:00:03.250 (28803.250 s)": the clock offset as ±hh:mm:ss and in seconds, rounded once
// to the millisecond (check::shownOffset), as every offset the window shows.
QString offsetText(check::Micros offset);
// "UTC+08:00，相机快 3.3 秒 (+08:00:03.250, +28803.250 s)": an offset of the report as zone
// and rest (core/check/clock_zone.h), then as offsetText gives it.
QString offsetZoneText(const check::FlightReport& report, check::Micros offset);
// "第12行": a trigger by its line among the kept lines.
QString triggerLineText(int64_t line);
QString fromUtf8(const std::string& s);
// What a hover shows of a row: the photo's name, the trigger's line and time.
QString rowText(const check::FlightReport& report, const FlightRow& row);

}  // namespace morvane::ui
