#include "ui/flight_check/flight_check_calls.h"

namespace morvane::ui {

CheckOutcome runFlightCheck(const FlightCheckCalls& calls, std::shared_ptr<const Survey> survey,
                            const check::CheckOptions& options, const check::CheckProgress& progress) {
    CheckOutcome out;
    out.survey = std::move(survey);
    auto report = std::make_shared<const check::FlightReport>(calls.check(*out.survey, options, progress));
    out.report = report;
    if (!report->ambiguous) return out;
    for (const check::OffsetCandidate& c : report->candidates) {
        check::CheckOptions fixed = options;
        fixed.offset = c.offset;
        out.previews.push_back(std::make_shared<const check::FlightReport>(calls.check(*out.survey, fixed, progress)));
    }
    return out;
}

}  // namespace morvane::ui
