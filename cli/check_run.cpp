#include "cli/check_run.h"

#include <filesystem>
#include <system_error>

#include "cli/geotag_run.h"
#include "cli/result_output.h"
#include "cli/survey_checks.h"
#include "core/check/flight_check.h"
#include "core/check/report_text.h"
#include "core/commands.h"
#include "core/failures.h"
#include "core/log_choice.h"
#include "core/platform/program_folder.h"
#include "core/paths.h"
#include "core/settings_store.h"

namespace morvane::cli {
bool isCheckRun(const Options& o) { return o.check || o.pairByTime || o.format != "pos" || o.geotagTo || o.geotagInPlace; }

std::optional<int64_t> parseSecondsUs(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) negative = s.front() == '-', s.remove_prefix(1);
    int64_t whole = 0, fraction = 0;
    int wholeDigits = 0, fractionDigits = 0;
    size_t i = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++wholeDigits) {
        if (whole > 9'000'000'000'000) return std::nullopt;
        whole = whole * 10 + (s[i] - '0');
    }
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++fractionDigits)
            if (fractionDigits < 6) fraction = fraction * 10 + (s[i] - '0');
    }
    if (i != s.size() || wholeDigits + fractionDigits == 0) return std::nullopt;
    for (int d = fractionDigits; d < 6; ++d) fraction *= 10;
    const int64_t us = whole * 1'000'000 + fraction;
    return negative ? -us : us;
}

std::optional<std::string> checkOptionsError(const Options& o) {
    if (const auto e = geotagOptionsError(o)) return e;
    if (o.geotagTo || o.geotagInPlace) return std::nullopt;
    const bool exports = o.format != "pos";
    const bool pairing = o.pairByTime || exports;
    if (o.format != "pos" && o.format != "odm" && o.format != "pix4d" && o.format != "metashape")
        return "bad format '" + o.format + "' (pos, odm, pix4d or metashape)";
    if (o.check && pairing) return "'--check' prints the report only; it goes with neither '--pair-by-time' nor '--format'";
    if ((o.altitude || o.withAngles) && !exports)
        return "'--altitude' and '--with-angles' go with '--format odm|pix4d|metashape' only";
    if (o.altitude && *o.altitude != "alt" && *o.altitude != "relalt" && *o.altitude != "gpsalt")
        return "bad altitude '" + *o.altitude + "' (alt, relalt or gpsalt)";
    if ((o.camera || o.offset) && !o.check && !pairing)
        return "'--camera' and '--offset' go with '--check', '--pair-by-time' or '--format'";
    if (pairing && (!o.extract || !o.photos)) return "'--no-extract' and '--no-photos' do not go with pairing by time";
    if (exports && (o.fields || o.columns)) return "'--fields' goes with the POS text only; the exports take their values by name";
    return std::nullopt;
}

check::FlightReport checkedFlight(const Options& o, TerminalScreen& screen, const RunPlace& place, Survey& survey) {
    using namespace morvane::check;
    // The POS text reduces the lines by the flags; the report and the exports need none.
    takeFlags(survey, o, place);
    chooseLog(survey, screen, fullPath(o.log), o.photoDir ? fullPath(*o.photoDir) : std::string());
    try {
        BT_FastClick(survey, screen, o.keyword);
    } catch (const Failure& f) {
        screen.endProgress();
        throw RunStopped{failureText(f, o.log)};
    }
    screen.endProgress();
    if (o.columns) chooseColumnsByName(*o.columns, survey, o.keyword);

    CheckOptions options;
    options.photoDir = survey.LogDir.size() > 1 && survey.LogDir.ends_with('/') ? survey.LogDir.substr(0, survey.LogDir.size() - 1)
                                                                              : survey.LogDir;
    options.camera = o.camera;
    if (o.offset) options.offset = Micros{*o.offset};
    return checkFlight(survey, options);
}

bool listUnmatched(const check::FlightReport& report, std::FILE* err) {
    using namespace morvane::check;
    bool unmatched = false;
    for (const PhotoRow& p : report.photos)
        if (p.trigger < 0) {
            unmatched = true;
            std::fprintf(err, "morvane: photo without a trigger: %s\n", p.name.c_str());
        }
    for (const TriggerRow& t : report.triggers)
        if (t.photo < 0) {
            unmatched = true;
            std::fprintf(err, "morvane: trigger without a photo: line %lld, %s UTC\n", static_cast<long long>(t.line),
                         timeText(t.utc).c_str());
        }
    return unmatched;
}

bool reportAmbiguous(const check::FlightReport& report, std::FILE* err) {
    if (!report.ambiguous) return false;
    std::string c;
    for (const check::OffsetCandidate& cand : report.candidates)
        c += (c.empty() ? "" : " or ") + check::secondsText(cand.offset) + " (" + std::to_string(cand.pairs) + " pairs)";
    std::fprintf(err, "morvane: the clock offset is ambiguous: %s; choose one with --offset SECONDS\n", c.c_str());
    return true;
}

int runCheck(const Options& o, TerminalScreen& screen, std::FILE* err, const RunPlace& place) {
    using namespace morvane::check;
    if (o.geotagTo || o.geotagInPlace) return runGeotag(o, screen, err, place);
    const bool exports = o.format != "pos";
    Survey survey;
    const FlightReport report = checkedFlight(o, screen, place, survey);

    if (o.check) {
        std::string text = reportText(report);
        if (report.ambiguous) text += "Choose the offset with --offset SECONDS.\n";
        writeResult(o.output, text);
        return report.allMatched() ? 0 : 1;
    }
    if (reportAmbiguous(report, err)) return 1;
    const bool unmatched = listUnmatched(report, err);
    if (!o.quiet)
        std::fprintf(err, "%d pairs by time (offset %s, drift %+.1f ppm)\n", report.matched, secondsText(report.offset).c_str(),
                     report.driftPpm);
    if (unmatched && o.strict) return 1;
    if (!exports) {
        writeResult(o.output, pairByTime(survey, report));
        return 0;
    }
    ExportOptions e;
    e.format = o.format == "odm" ? ExportFormat::Odm : o.format == "pix4d" ? ExportFormat::Pix4d : ExportFormat::Metashape;
    e.altitude = !o.altitude || *o.altitude == "alt" ? AltitudeColumn::Alt
                 : *o.altitude == "relalt"           ? AltitudeColumn::RelAlt
                                                     : AltitudeColumn::GpsAlt;
    e.withAngles = o.withAngles;
    writeResult(o.output, exportPairs(survey, report, e));
    return 0;
}

}  // namespace morvane::cli
