#pragma once
// The flight check's report as text for people: the command line prints it, the window may
// show it. UTF-8, LF line ends.
#include <string>

#include "core/check/check_texts.h"
#include "core/check/flight_report.h"

namespace morvane::check {

// The one-line verdict, ending with the next step; FlightReport::verdict holds the English.
std::string verdictOf(const FlightReport& report, Language language = Language::English, Reader reader = Reader::CommandLine);

// Every fact of the report: counts, offset, drift, the times' resolution, largest residual,
// close triggers, uncertain pairs, the lists of what does not match (for each candidate when
// the offset is ambiguous, each photo with its UTC and where it falls), the next best offset
// and by how much the chosen one is better, the order pairing beside it, the verdict.
std::string reportText(const FlightReport& report, Language language = Language::English);

// A trigger for a pilot: "line 130 (kept line 12)", its line in the log file and its place
// among the kept lines.
std::string lineText(const TriggerRow& trigger, Language language);

// An uncertain pair (p matched and uncertain), indented as the report lists it: "  line 130
// (kept line 12): DSC00003.JPG or DSC00004.JPG", or the two triggers the photo fits.
std::string uncertainPairText(const FlightReport& report, const PhotoRow& p, Language language);

// "+28800.250 s" and "+08:00:00.250": the offset in seconds and as ±hh:mm:ss.
std::string secondsText(Micros m);
std::string clockText(Micros m);
// "2024-05-01 10:00:00.120"
std::string timeText(std::chrono::sys_time<Micros> t);

}  // namespace morvane::check
