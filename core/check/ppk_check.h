#pragma once
// The flight check with a PPK solution's events as the triggers: each event a trigger with
// its time, position and accuracy, paired with the photos by the check's own method (no wrong
// pair, ambiguity refused, uncertain pairs kept out). Events of a quality below the one asked
// for are left out and listed. With a flight log too, the events are paired with the log's
// trigger lines by time, to show which shots the receiver did not mark.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/check/flight_check.h"
#include "core/check/ppk_event_file.h"

namespace morvane::check {

// The worst solution taken: fix only, fix and float, or every solution.
enum class MinQuality { Fix, Float, Single };

// "fix", "float", "single" as --min-quality names them; nullopt for another name.
std::optional<MinQuality> minQualityNamed(std::string_view name);
bool qualityTaken(SolutionQuality q, MinQuality min);

struct EventCheckOptions {
    std::optional<std::string> photoDir;  // native path
    std::optional<Micros> offset;         // the user's pick when the offset is ambiguous
    MinQuality minQuality = MinQuality::Fix;
};

// The events against the log's trigger lines, both UTC: the receiver marks the shutter, the
// log the command, so a pair's event follows its line by the camera's latency.
struct LogComparison {
    int matched = 0;
    bool ambiguous = false;
    Micros offset{};                        // event minus trigger line, at the first trigger
    std::vector<TriggerRow> unmarked;       // trigger lines without an event
    std::vector<PpkEvent> withoutTrigger;   // events without a trigger line
    std::vector<std::pair<TriggerRow, PpkEvent>> uncertain;  // pairs the times cannot decide
};

struct EventCheck {
    FlightReport report;              // its triggers are the events taken, in file order
    std::vector<PpkEvent> events;     // parallel to report.triggers
    std::vector<PpkEvent> leftOut;    // below the quality asked for: never paired
    MinQuality minQuality = MinQuality::Fix;
    std::string fileName;             // the event file, as it is shown
    std::string timeSystem;
    HeightDatum heights = HeightDatum::Ellipsoid;
    bool heightsStated = false;
    std::optional<LogComparison> log;  // with a flight log only
};

// Throws the Failure of a per-epoch track (trackRefusal), of no events of the quality asked
// for, and the check's own.
EventCheck checkEvents(const PpkEventFile& file, const EventCheckOptions& options, const CheckProgress& progress = {});

// The pairs again under another offset (the window's pick), the rest kept.
EventCheck matchEvents(EventCheck check, Micros offset);

// Pairs file's events with the trigger lines that the fast read kept in survey.
LogComparison compareWithLog(const std::vector<PpkEvent>& events, const Survey& survey);

// The accuracy of each trigger of check.report, from its event's deviations.
TriggerAccuracies eventAccuracies(const EventCheck& check);

}  // namespace morvane::check
