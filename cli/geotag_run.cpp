/*
 * Matches photos to a log's triggers and has their positions written as GPS tags, into copies or
 * into the photos themselves, or restores photos from a journal. runGeotag does the check and
 * stops before writing when the offset is ambiguous or a strict match fails; it then gathers
 * accuracies and positions. writeGeotags takes over from there and also serves the run on PPK
 * events, so both sources share one dry run, one set of messages and one exit status.
 */
#include "cli/geotag_run.h"

#include <atomic>

#include "cli/check_run.h"
#include "core/check/export_layouts.h"
#include "core/check/gps_accuracy.h"
#include "core/check/report_text.h"
#include "core/geotag/copy_runner.h"
#include "core/geotag/in_place_runner.h"
#include "core/platform/codec.h"

namespace morvane::cli {

int runGeotag(const Options& o, TerminalScreen& screen, std::FILE* err, const RunPlace& place) {
    using namespace morvane::geotag;
    Survey survey;
    const check::FlightReport report = checkedFlight(o, screen, place, survey);
    if (reportAmbiguous(report, err)) return 1;
    // Unmatched photos and triggers are listed in either case; only --strict turns them into a
    // stop, otherwise the matched photos go on.
    const bool unmatched = listUnmatched(report, err);
    if (unmatched && o.strict) {
        reportStrict(report, err);
        return 1;
    }
    // GPSHPositioningError from the horizontal accuracy: the user's, or the log's GPA
    // messages in a second pass over the log.
    const std::optional<check::Accuracy> given =
        o.accuracy ? std::optional(check::Accuracy{o.accuracy->first, o.accuracy->second}) : std::nullopt;
    check::TriggerAccuracies accuracies;
    try {
        accuracies = check::accuracyForTriggers(survey, report, given);
    } catch (const Failure& f) {
        throw CliFailure::stop(failureText(f, o.log));
    }
    if (!o.quiet) std::fprintf(err, "accuracies: %s\n", check::accuracySourceText(accuracies).c_str());
    // altitudeChoiceNamed is followed without a test: geotagOptionsError lets only alt and gpsalt
    // through for geotagging.
    const std::vector<PhotoPosition> photos = matchedPositions(
        survey, report, o.altitude ? check::altitudeChoiceNamed(*o.altitude)->altitude : check::AltitudeColumn::Alt, &accuracies);
    return writeGeotags(o, screen, err, photos, report.photoFolder, {survey.LogFileName});
}

int writeGeotags(const Options& o, TerminalScreen& screen, std::FILE* err, const std::vector<geotag::PhotoPosition>& photos,
                 const std::string& photoFolder, const std::vector<std::string>& inputs) {
    using namespace morvane::geotag;
    // An empty target folder stands for tagging in place.
    CopyPlace where{photoFolder, o.geotagTo ? fullPath(*o.geotagTo) : std::string(), inputs};
    const CopyOptions options{o.overwriteGps, o.force};

    CopyRun run;
    // A dry run calls the planning functions with the same photos, place and options, so its list
    // is judged on the same input as a real run.
    if (o.dryRun) {
        run = o.geotagInPlace ? planInPlace(photos, where, options) : planCopies(photos, where, options);
    } else {
        CopyProgress progress;
        progress.onPhoto = [&](int done, int total) {
            // Redraws at each tenth photo and at the last one: 25 photos show 10, 20 and 25.
            if (done % 10 != 0 && done != total) return;
            screen.memo().setText(utf8ToCp936("写入照片 " + std::to_string(done) + "/" + std::to_string(total)));
            screen.showNow();
        };
        run = o.geotagInPlace ? writeInPlace(photos, where, options, progress) : writeCopies(photos, where, options, progress);
        screen.endProgress();
    }
    for (const PhotoOutcome& p : run.photos) {
        // In a dry run, written marks a photo that would be written. The list is that run's result
        // and goes to standard output, while photos not written in a real run are reported on err.
        if (o.dryRun && p.written)
            std::printf("%s  lat %s  lon %s  alt %s  %s UTC\n", p.name.c_str(), p.position.lat.c_str(), p.position.lng.c_str(),
                        p.position.alt.c_str(), check::timeText(p.position.utc).c_str());
        else if (o.dryRun)
            std::printf("%s  skipped: %s\n", p.name.c_str(), p.reason.c_str());
        else if (!p.written)
            std::fprintf(err, "morvane: not written: %s: %s\n", p.name.c_str(), p.reason.c_str());
    }
    if (!run.stopped.empty()) std::fprintf(err, "morvane: stopped: %s\n", run.stopped.c_str());
    bool copiesInTheWay = false, gpsTags = false;
    for (const PhotoOutcome& p : run.photos) {
        // These texts have to equal the runners' reasons letter for letter; rewording one there
        // silently drops its hint here.
        copiesInTheWay |= p.reason == "a copy of that name is already in the folder";
        gpsTags |= p.reason == "it already has GPS tags";
    }
    if (copiesInTheWay) std::fprintf(err, "morvane: --force replaces the copies already in the folder\n");
    if (gpsTags) std::fprintf(err, "morvane: --overwrite-gps replaces the GPS tags that photos have\n");
    // Skipped photos count as left too, so a copy that already exists is enough for status 1, also
    // in a dry run. An empty list gives 0.
    const int written = run.written(), left = static_cast<int>(run.photos.size()) - written;
    if (!o.quiet && o.geotagTo)
        std::fprintf(err, "%d photos %s %s, %d not\n", written, o.dryRun ? "would be written to" : "written to",
                     o.geotagTo->c_str(), left);
    if (!o.quiet && o.geotagInPlace)
        std::fprintf(err, "%d photos %s in place in %s, %d not%s\n", written, o.dryRun ? "would be tagged" : "tagged",
                     where.photoFolder.c_str(), left, o.dryRun || written == 0 ? "" : " ('morvane --geotag-undo FOLDER' undoes it)");
    return left == 0 ? 0 : 1;
}

int runGeotagUndo(const Options& o, std::FILE* err) {
    const std::string folder = fullPath(*o.geotagUndo);
    const std::vector<geotag::UndoOutcome> undone = geotag::undoGeotagging(folder);
    int left = 0;
    for (const geotag::UndoOutcome& u : undone)
        if (!u.restored) {
            // Counts only photos not restored; the restored number is the list's size minus this.
            ++left;
            std::fprintf(err, "morvane: left alone: %s: %s\n", u.name.c_str(), u.reason.c_str());
        }
    if (!o.quiet)
        std::fprintf(err, "%d photos restored in %s, %d left alone%s\n", static_cast<int>(undone.size()) - left, folder.c_str(), left,
                     left ? " (the journal keeps them)" : "");
    return left == 0 ? 0 : 1;
}

}  // namespace morvane::cli
