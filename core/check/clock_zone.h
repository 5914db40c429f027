#pragma once
// The clock offset as a pilot reads it: the camera's time zone and how far its clock is off
// within that zone ("UTC+08:00，相机慢 31.6 秒"). The zone is the photos' OffsetTimeOriginal
// when they carry one, else the offset rounded to the nearest 15 minutes (every zone in use
// is a multiple of them); the rest is the offset minus the zone.
#include <string>

#include "core/check/flight_report.h"
#include "core/language.h"

namespace morvane::check {

struct ClockZone {
    Micros zone{};
    Micros rest{};            // positive: the camera is fast
    bool fromPhotos = false;  // the zone is the photos' OffsetTimeOriginal
};

// offset rounded once to the millisecond, as every offset is shown.
Micros shownOffset(Micros offset);

// For an offset of this report (its own, or a candidate's).
ClockZone clockZone(const FlightReport& report, Micros offset);

// "UTC+08:00，相机慢 31.6 秒", "UTC-03:30，相机快 2.0 秒", "UTC+00:00，相机准时" (UTF-8; the
// rest in tenths of a second, halves away from zero), in the window's language.
std::string clockZoneText(const ClockZone& zone, Language language = shownLanguage());

}  // namespace morvane::check
