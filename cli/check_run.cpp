/*
 * Runs the flight check from the parsed options to the written result. runCheck hands event and
 * geotag runs to their own functions; otherwise checkedFlight reads the log into the survey and
 * pairs photos with triggers. The report is then printed as it is, while the POS text and the
 * exports must first get past reportUnmatched, which may end the run before any output. Results go
 * through writeOutput, and notes about them go to err.
 */
#include "cli/check_run.h"

#include <filesystem>
#include <system_error>

#include "cli/cli_failure.h"
#include "cli/exit_status.h"
#include "cli/geotag_run.h"
#include "cli/result_output.h"
#include "cli/survey_checks.h"
#include "core/check/export_layouts.h"
#include "core/check/flight_check.h"
#include "core/check/report_text.h"
#include "core/survey/commands.h"
#include "core/failures.h"
#include "core/survey/log_choice.h"
#include "core/platform/program_folder.h"
#include "core/paths.h"
#include "core/survey/settings_store.h"

namespace morvane::cli {

// Turns the Failure into a CliFailure here, because runCommandLine would name the log in the text
// of a plain Failure.
void writeOutput(const Options& o, const std::string& bytes) {
    try {
        writeResult(o.output, bytes);
    } catch (const Failure& f) {
        throw CliFailure::stop(failureText(f, outputName(o.output)));
    }
}

// Warnings are printed even under quiet, which silences only the three summary lines.
void writeExport(const Options& o, const check::ExportResult& result, std::FILE* err) {
    for (const std::string& w : result.warnings) std::fprintf(err, "morvane: %s\n", w.c_str());
    if (!o.quiet)
        std::fprintf(err, "heights: %s\ncoordinates: %s\naccuracies: %s\n", result.heights.c_str(), result.coordinates.c_str(),
                     result.accuracies.c_str());
    writeOutput(o, result.bytes);
}

// runCommandLine asks this both to choose runCheck and to decide against sharing one folder
// listing over the run, so an option that leads to runCheck has to be listed here.
bool isCheckRun(const Options& o) {
    return o.check || o.pairByTime || o.format != "pos" || o.geotagTo || o.geotagInPlace || o.positions;
}

// Fills the caller's survey as it goes, and the caller needs it afterwards for the POS text or the
// export. The paths must be chosen before the read, and the read must be done before columns are
// chosen by name or the check runs.
check::FlightReport checkedFlight(const Options& o, TerminalScreen& screen, const RunPlace& place, Survey& survey) {
    using namespace morvane::check;
    // The POS text reduces the lines by the flags; the report and the exports need none.
    takeFlags(survey, o, place);
    // No census: the check lists the photos itself, and nothing shows the count.
    chooseLogPaths(survey, screen, logReadPath(o), photoFolderOf(o));
    try {
        fastRead(survey, screen, o.keyword);
    } catch (const Failure& f) {
        // The progress display is ended before the exception leaves, as it is after a good read,
        // so that the messages come after it.
        screen.endProgress();
        throw CliFailure::stop(failureText(f, o.log));
    }
    screen.endProgress();
    if (survey.ReadLines.empty())
        throw CliFailure::stop(o.log + ": no line begins with the keyword '" + o.typedKeyword +
                               "', so there are no triggers to check (is it a flight log?)");
    if (o.columns) chooseColumnsByName(*o.columns, survey, o.keyword);

    CheckOptions options;
    // Drops one trailing slash: "/data/flight/" becomes "/data/flight". The size test keeps the
    // root "/" from turning into an empty path.
    options.photoDir = survey.LogDir.size() > 1 && survey.LogDir.ends_with('/') ? survey.LogDir.substr(0, survey.LogDir.size() - 1)
                                                                              : survey.LogDir;
    options.camera = o.camera;
    if (o.offset) options.offset = Micros{*o.offset};
    return checkFlight(survey, options);
}

// PhotoRow::trigger is an index into report.triggers and TriggerRow::photo marks the reverse link;
// a negative value means no partner. Uncertain pairs make the result true as well, so --strict
// stops on them.
bool listUnmatched(const check::FlightReport& report, std::FILE* err) {
    using namespace morvane::check;
    bool unmatched = false;
    for (const PhotoRow& p : report.photos)
        if (p.trigger < 0) {
            unmatched = true;
            std::fprintf(err, "morvane: photo without a trigger: %s\n", p.name.c_str());
        } else if (p.uncertain()) {
            // Left out of what is written: which photo took the trigger, times cannot tell.
            unmatched = true;
            std::fprintf(err, "morvane: uncertain pair, not written: %s, %s\n", p.name.c_str(),
                         lineText(report.triggers[static_cast<size_t>(p.trigger)], Language::English).c_str());
        }
    for (const TriggerRow& t : report.triggers)
        if (t.photo < 0) {
            unmatched = true;
            std::fprintf(err, "morvane: trigger without a photo: line %lld, %s UTC\n", static_cast<long long>(t.line),
                         timeText(t.utc).c_str());
        }
    return unmatched;
}

// Counts the rows without a partner afresh from the report; each comparison adds 0 or 1.
void reportStrict(const check::FlightReport& report, std::FILE* err) {
    int lonePhotos = 0, loneTriggers = 0;
    for (const check::PhotoRow& p : report.photos) lonePhotos += p.trigger < 0;
    for (const check::TriggerRow& t : report.triggers) loneTriggers += t.photo < 0;
    // Adds an "s" unless the number is 1: "0 photos", "1 photo", "2 photos".
    const auto count = [](int n, const char* what) { return std::to_string(n) + " " + what + (n == 1 ? "" : "s"); };
    std::fprintf(err, "morvane: --strict: nothing written: %s without a trigger, %s without a photo, %s\n",
                 count(lonePhotos, "photo").c_str(), count(loneTriggers, "trigger").c_str(),
                 count(report.uncertain, "uncertain pair").c_str());
}

bool reportAmbiguous(const check::FlightReport& report, std::FILE* err) {
    if (!report.ambiguous) return false;
    std::string c;
    // Joins the candidates with " or ", each with its offset and its number of pairs, so the user
    // can copy a value into --offset.
    for (const check::OffsetCandidate& cand : report.candidates)
        c += (c.empty() ? "" : " or ") + check::secondsText(cand.offset) + " (" + std::to_string(cand.pairs) + " pairs)";
    std::fprintf(err, "morvane: the clock offset is ambiguous: %s; choose one with --offset SECONDS\n", c.c_str());
    return true;
}

// An ambiguous offset stops before the list, since the pairs depend on which offset is right.
// Without --strict, unmatched rows are only named and the run goes on with the remaining pairs.
std::optional<int> reportUnmatched(const check::FlightReport& report, const Options& o, std::FILE* err) {
    using namespace morvane::check;
    if (reportAmbiguous(report, err)) return kFailed;
    const bool unmatched = listUnmatched(report, err);
    if (!o.quiet)
        std::fprintf(err, "%d pairs by time (offset %s, drift %+.1f ppm)\n", report.matched, secondsText(report.offset).c_str(),
                     report.driftPpm);
    if (unmatched && o.strict) {
        reportStrict(report, err);
        return kFailed;
    }
    // An output without a photo line is no result, as a log without a kept line is none.
    if (report.matched - report.uncertain <= 0) {
        // With matched 3 and uncertain 3 the difference is 0, and the run stops even without
        // --strict. A --positions run may have no log, and then the positions file is named
        // instead.
        std::fprintf(err, "morvane: %s: no photo was paired with a trigger; nothing was kept\n",
                     (o.log.empty() && o.positions ? *o.positions : o.log).c_str());
        return kFailed;
    }
    return std::nullopt;
}

int runCheck(const Options& o, TerminalScreen& screen, std::FILE* err, const RunPlace& place) {
    using namespace morvane::check;
    // Tested before the geotag options, because --positions may be combined with them and such a
    // run belongs to runEventCheck.
    if (o.positions) return runEventCheck(o, screen, err, place);
    if (o.geotagTo || o.geotagInPlace) return runGeotag(o, screen, err, place);
    const bool exports = o.format != "pos";
    Survey survey;
    const FlightReport report = checkedFlight(o, screen, place, survey);

    if (o.check) {
        // The verdict ends with the next step (--offset with the two values when ambiguous).
        writeOutput(o, reportText(report));
        // The report is written either way; the exit status alone tells a script whether
        // everything matched.
        return report.allMatched() ? kDone : kFailed;
    }
    if (const std::optional<int> stop = reportUnmatched(report, o, err)) return *stop;
    if (!exports) {
        writeOutput(o, pairByTime(survey, report));
        return kDone;
    }
    ExportOptions e;
    // Dereferenced without a test: checkOptionsError has refused formats that have no layout.
    e.format = exportLayoutNamed(o.format)->format;
    e.altitude = o.altitude ? altitudeChoiceNamed(*o.altitude)->altitude : AltitudeColumn::Alt;
    e.withAngles = o.withAngles;
    // An unset height compares unequal to "ellipsoid" and so gives Msl.
    e.height = o.height == "ellipsoid" ? HeightDatum::Ellipsoid : HeightDatum::Msl;
    if (o.crs) e.crs = *o.crs;
    if (o.accuracy) e.accuracy = Accuracy{o.accuracy->first, o.accuracy->second};
    // The second pass over the log, for the GPA messages that the fast read left behind.
    else
        try {
            // Read only when the user gave no accuracies, which spares the other exports a second
            // pass over the log.
            e.gpsAccuracies =
                std::make_shared<const GpsAccuracyLog>(readGpsAccuracies(survey.LogFileName, needsGpsTimes(survey)));
        } catch (const Failure& f) {
            throw CliFailure::stop(failureText(f, o.log));
        }
    const ExportResult result = exportPositions(survey, report, e);
    writeExport(o, result, err);
    return kDone;
}

}  // namespace morvane::cli
