#pragma once
// The flight check's report as text for people: the command line prints it, the window may
// show it. UTF-8, LF line ends.
#include <string>

#include "core/check/flight_report.h"

namespace morvane::check {

// The one-line verdict that FlightReport::verdict holds.
std::string verdictOf(const FlightReport& report);

// Every fact of the report: counts, offset, drift, largest residual, the lists of what
// does not match, the verdict.
std::string reportText(const FlightReport& report);

// "+28800.250 s" and "+08:00:00.250": the offset in seconds and as ±hh:mm:ss.
std::string secondsText(Micros m);
std::string clockText(Micros m);
// "2024-05-01 10:00:00.120"
std::string timeText(std::chrono::sys_time<Micros> t);

}  // namespace morvane::check
