// The flight check with a PPK solution's events as the triggers (--positions FILE): the
// report, the POS text or an import file from the events' positions and deviations; with a
// LOG too, the events against its trigger lines.
#include <filesystem>

#include "cli/check_run.h"
#include "cli/cli_failure.h"
#include "cli/exit_status.h"
#include "cli/geotag_run.h"
#include "cli/result_output.h"
#include "core/check/export_layouts.h"
#include "core/check/ppk_check.h"
#include "core/check/ppk_outputs.h"
#include "core/failures.h"
#include "core/geotag/matched_positions.h"
#include "core/survey/commands.h"
#include "core/survey/log_choice.h"

namespace morvane::cli {

// Reads the events first, then the optional log, checks photos against events, and ends in exactly
// one kind of output: the report, geotags, the POS text or an export. Each Failure is rethrown as
// a stop that names the file being worked on, the event file or the log.
int runEventCheck(const Options& o, TerminalScreen& screen, std::FILE* err, const RunPlace& place) {
    using namespace morvane::check;
    const std::string& eventName = *o.positions;
    PpkEventFile file;
    try {
        file = readPpkEventFile(fullPath(eventName));
    } catch (const Failure& f) {
        throw CliFailure::stop(failureText(f, eventName));
    }

    std::optional<Survey> survey;
    // Without a LOG the survey stays empty, so c.log is not set and the comparison further down is
    // skipped.
    if (!o.log.empty()) {
        survey.emplace();
        takeFlags(*survey, o, place);
        // No census: the check lists the photos itself.
        chooseLogPaths(*survey, screen, logReadPath(o), photoFolderOf(o));
        try {
            fastRead(*survey, screen, o.keyword);
        } catch (const Failure& f) {
            screen.endProgress();
            throw CliFailure::stop(failureText(f, o.log));
        }
        screen.endProgress();
    }

    EventCheckOptions options;
    // When no photo folder is given, the folder that holds the log is searched, so one of the two
    // has to be present.
    if (!photoFolderOf(o).empty()) options.photoDir = photoFolderOf(o);
    else options.photoDir = std::filesystem::path(fullPath(o.log)).parent_path().string();
    if (o.offset) options.offset = Micros{*o.offset};
    // Dereferenced without a test because the parser has already refused names that
    // minQualityNamed does not know.
    if (o.minQuality) options.minQuality = *minQualityNamed(*o.minQuality);
    EventCheck c;
    try {
        c = checkEvents(file, options);
    } catch (const Failure& f) {
        throw CliFailure::stop(failureText(f, eventName));
    }
    c.fileName = eventName;
    if (survey) {
        try {
            c.log = compareWithLog(file.events, *survey);
        } catch (const Failure& f) {
            throw CliFailure::stop(failureText(f, o.log));
        }
    }

    if (o.check) {
        writeOutput(o, eventReportText(c));
        // A run without a LOG counts as agreeing; with one, an ambiguous comparison or a single
        // entry in either list makes it disagree.
        const bool logAgrees = !c.log || (!c.log->ambiguous && c.log->unmarked.empty() && c.log->withoutTrigger.empty());
        // One event left out for its quality is enough for kFailed, even when the remaining events
        // all match.
        return c.report.allMatched() && c.leftOut.empty() && logAgrees ? kDone : kFailed;
    }
    // Listed before reportUnmatched, which may end the run, so that these events are named in
    // either case.
    for (const PpkEvent& e : c.leftOut)
        std::fprintf(err, "morvane: event below %s, left out: line %lld (%s)\n", o.minQuality ? o.minQuality->c_str() : "fix",
                     static_cast<long long>(e.fileLine), std::string(qualityName(e.quality)).c_str());
    if (const std::optional<int> stop = reportUnmatched(c.report, o, err)) return *stop;
    if (o.geotagTo || o.geotagInPlace) {
        // GPSAltitude is above sea level: the events' heights converted, their deviations the errors.
        std::vector<geotag::PhotoPosition> photos;
        try {
            photos = geotag::eventPositions(c);
        } catch (const Failure& f) {
            throw CliFailure::stop(failureText(f, eventName));
        }
        std::vector<std::string> inputs{fullPath(eventName)};
        if (survey) inputs.push_back(survey->LogFileName);
        return writeGeotags(o, screen, err, photos, c.report.photoFolder, inputs);
    }
    ExportOptions e;
    // An absent height compares unequal to the text, which makes mean sea level the default.
    e.height = o.height == "ellipsoid" ? HeightDatum::Ellipsoid : HeightDatum::Msl;
    if (o.crs) e.crs = *o.crs;
    if (o.format == "pos") {
        writeOutput(o, pairEventsByTime(c, e));
        return kDone;
    }
    // The name has to be one of the known layouts here, since the pointer is followed at once;
    // "pos" has already returned above.
    e.format = exportLayoutNamed(o.format)->format;
    const ExportResult result = exportEvents(c, e);
    writeExport(o, result, err);
    return kDone;
}

}  // namespace morvane::cli
