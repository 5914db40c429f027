#include "ui/flight_check/flight_check_calls.h"

namespace morvane::ui {

FlightCheckCalls coreFlightCheckCalls() {
    return {
        [](const Survey& s, const check::CheckOptions& o, const check::CheckProgress& p) { return check::checkFlight(s, o, p); },
        [](const check::FlightReport& r, check::Micros offset) { return check::matchFlight(r, offset); },
        [](const Survey& s, const check::FlightReport& r) { return check::pairByTime(s, r); },
        [](const Survey& s, const check::FlightReport& r, const check::ExportOptions& o) { return check::exportPairs(s, r, o); },
        [](const Survey& s, const check::FlightReport& r, const std::string& folder, bool dryRun, const geotag::CopyProgress& p) {
            const auto photos = geotag::matchedPositions(s, r, check::AltitudeColumn::Alt);
            const geotag::CopyPlace place{r.photoFolder, folder, {s.LogFileName}};
            return dryRun ? geotag::planCopies(photos, place, {}) : geotag::writeCopies(photos, place, {}, p);
        },
    };
}

}  // namespace morvane::ui
