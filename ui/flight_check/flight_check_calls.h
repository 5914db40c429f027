#pragma once
// The core calls that the flight-check window makes, gathered in one place so that a test
// can hand in a check that takes its time (to cancel it) while the rest stays real.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/check/flight_check.h"
#include "core/check/ppk_check.h"
#include "core/geotag/copy_runner.h"
#include "core/survey/survey.h"

namespace morvane::ui {

struct FlightCheckCalls {
    std::function<check::FlightReport(const Survey&, const check::CheckOptions&, const check::CheckProgress&)> check;
    std::function<check::FlightReport(const check::FlightReport&, check::Micros offset)> rematch;
    std::function<std::string(const Survey&, const check::FlightReport&)> pair;
    std::function<check::ExportResult(const Survey&, const check::FlightReport&, const check::ExportOptions&)> exportPairs;
    // The second pass over the log for its GPA accuracies; none when empty.
    std::function<check::GpsAccuracyLog(const Survey&, const check::CheckProgress&)> accuracies;
    // 写入照片…: the copies into folder (native; empty: the photos in place, with the
    // journal), or with dryRun what would be written.
    std::function<geotag::CopyRun(const Survey&, const check::FlightReport&, const std::string& folder, bool dryRun,
                                  const geotag::CopyProgress&)>
        geotag;
    // 撤销写入: the journal's photos of the folder restored; each photo written when restored.
    std::function<geotag::CopyRun(const std::string& photoFolder)> undo;
};

// checkFlight, matchFlight, pairByTime, exportPositions, readGpsAccuracies and the
// geotagging's copies of the core.
FlightCheckCalls coreFlightCheckCalls();

// What one run of the check leaves for the window to draw.
struct CheckOutcome {
    std::shared_ptr<const Survey> survey;  // the state the check ran on; pairing and export use it too
    std::shared_ptr<const check::FlightReport> report;
    // When the offset is ambiguous: the photos matched again with each candidate as the
    // offset (no photo read again), so that the user sees what each would pair.
    std::vector<std::shared_ptr<const check::FlightReport>> previews;
    // The log's GPA accuracies, read after the check on the same worker; null when none were read.
    std::shared_ptr<const check::GpsAccuracyLog> accuracies;
    // A check of a PPK solution's events (载入PPK事件…): its events, what was left out, the
    // comparison with the log's trigger lines; report is its report. Null for a log's check.
    std::shared_ptr<const check::EventCheck> events;
};

// The whole run, for a worker thread: the check, then each candidate's preview.
CheckOutcome runFlightCheck(const FlightCheckCalls& calls, std::shared_ptr<const Survey> survey,
                            const check::CheckOptions& options, const check::CheckProgress& progress);

}  // namespace morvane::ui
