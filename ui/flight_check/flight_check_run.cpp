/*
 * Gathers one check's results in order: the report, then the accuracies if that call is set, then
 * the previews for an ambiguous offset.
 */
#include "ui/flight_check/flight_check_calls.h"

namespace morvane::ui {

CheckOutcome runFlightCheck(const FlightCheckCalls& calls, std::shared_ptr<const Survey> survey,
                            const check::CheckOptions& options, const check::CheckProgress& progress) {
    CheckOutcome out;
    out.survey = std::move(survey);
    auto report = std::make_shared<const check::FlightReport>(calls.check(*out.survey, options, progress));
    out.report = report;
    // An exception here, such as a cancel, leaves the function and discards the finished report
    // too.
    if (calls.accuracies) out.accuracies = std::make_shared<const check::GpsAccuracyLog>(calls.accuracies(*out.survey, progress));
    if (!report->ambiguous) return out;
    // previews[i] belongs to candidates[i].
    for (const check::OffsetCandidate& c : report->candidates)
        out.previews.push_back(std::make_shared<const check::FlightReport>(calls.rematch(*report, c.offset)));
    return out;
}

}  // namespace morvane::ui
