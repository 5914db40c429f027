#include "ui/flight_check/flight_check_calls.h"

namespace morvane::ui {

FlightCheckCalls coreFlightCheckCalls() {
    return {
        [](const Survey& s, const check::CheckOptions& o, const check::CheckProgress& p) { return check::checkFlight(s, o, p); },
        [](const check::FlightReport& r, check::Micros offset) { return check::matchFlight(r, offset); },
        [](const Survey& s, const check::FlightReport& r) { return check::pairByTime(s, r); },
        [](const Survey& s, const check::FlightReport& r, const check::ExportOptions& o) { return check::exportPositions(s, r, o); },
        [](const Survey& s, const check::CheckProgress& p) {
            if (s.LogFileName.empty()) return check::GpsAccuracyLog{};
            return check::readGpsAccuracies(s.LogFileName, check::needsGpsTimes(s), [&p](int64_t) {
                if (p.cancel && p.cancel->load()) throw check::CheckCancelled{};
            });
        },
    };
}

}  // namespace morvane::ui
