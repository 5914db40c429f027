#pragma once
// The trigger lines that the fast read kept, as times and positions: each column found by
// its name in the log's FMT line for the line's type, never by its place.
#include <string>
#include <string_view>
#include <vector>

#include "core/check/flight_report.h"
#include "core/survey/survey.h"

namespace morvane::check {

// The kept lines of survey.ReadLines, split by the working text's rule; line n is [n - 1].
std::vector<std::string_view> keptLines(std::string_view readLines);

// Field n of a text line (field 0 is the name before the first comma), spaces and tabs
// trimmed; empty when the line has fewer fields.
std::string_view fieldText(std::string_view line, int field);

struct TriggerLog {
    std::vector<TriggerRow> rows;  // every kept line that has a GPS time, all cameras, log order
    std::vector<int> cameras;      // the instances found, ascending
    int64_t untimed = 0;           // kept lines without a usable GPS time (no fix: week 0; a
                                   // week past 65535 or a time past the week's end)
};

// Throws the Failure that says what is missing: no kept lines, no FMT line for their type,
// no GPSTime or GPSWeek column.
TriggerLog readTriggers(const Survey& survey);

}  // namespace morvane::check
