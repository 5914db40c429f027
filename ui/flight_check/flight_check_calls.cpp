/*
 * Binds the window's call slots to the core functions. Most of the lambdas only pass their
 * arguments on, but the accuracy pass turns the cancel flag into an exception, the photo writing
 * picks one of four core calls from its folder and dry-run arguments, and undo reshapes its
 * outcomes into a CopyRun. No state is kept between calls.
 */
#include "ui/flight_check/flight_check_calls.h"

#include "core/geotag/in_place_runner.h"

namespace morvane::ui {

FlightCheckCalls coreFlightCheckCalls() {
    return {
        [](const Survey& s, const check::CheckOptions& o, const check::CheckProgress& p) { return check::checkFlight(s, o, p); },
        [](const check::FlightReport& r, check::Micros offset) { return check::matchFlight(r, offset); },
        [](const Survey& s, const check::FlightReport& r) { return check::pairByTime(s, r); },
        [](const Survey& s, const check::FlightReport& r, const check::ExportOptions& o) { return check::exportPositions(s, r, o); },
        [](const Survey& s, const check::CheckProgress& p) {
            if (s.LogFileName.empty()) return check::GpsAccuracyLog{};
            // The callback ignores its number and only polls the cancel flag; the throw is what
            // breaks off a long read.
            return check::readGpsAccuracies(s.LogFileName, check::needsGpsTimes(s), [&p](int64_t) {
                if (p.cancel && p.cancel->load()) throw check::CheckCancelled{};
            });
        },
        [](const Survey& s, const check::FlightReport& r, const std::string& folder, bool dryRun, const geotag::CopyProgress& p) {
            const check::TriggerAccuracies accuracies = check::accuracyForTriggers(s, r, std::nullopt);
            const auto photos = geotag::matchedPositions(s, r, check::AltitudeColumn::Alt, &accuracies);
            const geotag::CopyPlace place{r.photoFolder, folder, {s.LogFileName}};
            // An empty folder selects the in-place calls. The plan calls do not receive p, so a
            // dry run reports no progress.
            if (folder.empty()) return dryRun ? geotag::planInPlace(photos, place, {}) : geotag::writeInPlace(photos, place, {}, p);
            return dryRun ? geotag::planCopies(photos, place, {}) : geotag::writeCopies(photos, place, {}, p);
        },
        [](const std::string& folder) {
            geotag::CopyRun r;
            // A restored photo counts as written, which undoSummary relies on; its position stays
            // empty.
            for (const geotag::UndoOutcome& u : geotag::undoGeotagging(folder)) r.photos.push_back({u.name, {}, u.restored, u.reason});
            return r;
        },
    };
}

}  // namespace morvane::ui
