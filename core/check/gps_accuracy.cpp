/*
 * Finds a horizontal and a vertical accuracy for each trigger. readGpsAccuracies scans a log into
 * samples sorted by TimeUS and into a second list, sorted by UTC, of those whose TimeUS a GPS
 * message shares. accuracyForTriggers then fills a result parallel to the report's triggers,
 * either with the given value or by binary search in one of the two lists. needsGpsTimes tells
 * beforehand whether the UTC list is needed, and accuracySourceText puts the outcome into words.
 */
#include "core/check/gps_accuracy.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>

#include "core/check/gps_time.h"
#include "core/check/trigger_lines.h"
#include "core/flightlog/log_read.h"
#include "core/working_text.h"

namespace morvane::check {
namespace {

// The whole field must be the number: "12" passes, "12x" and an empty field do not. "12x" still
// leaves 12 in v, so v counts only when the result is true.
template <class T>
bool parseNumber(std::string_view s, T& v) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

// The first of names that the format has as a column, 0 when it has none: the GPS
// message's GPS time has had three spellings (GMS and GWk now, TimeMS and Week before 2015).
int firstColumn(const MessageFormat& format, std::initializer_list<std::string_view> names) {
    for (const std::string_view n : names)
        if (const int f = format.fieldOf(n)) return f;
    return 0;
}

// The nearest of samples (ascending by key) to at, within reach; the earlier one on a tie.
template <class Samples, class Key>
std::optional<Accuracy> nearest(const Samples& samples, Key key, int64_t at) {
    // The first sample at or after the time sought; the nearest is either this one or the one just
    // before it, which holds only while samples are sorted by key.
    const auto after =
        std::lower_bound(samples.begin(), samples.end(), at, [&](const auto& s, int64_t t) { return key(s) < t; });
    std::optional<Accuracy> best;
    // Starting at the reach itself lets a sample exactly 2,000,000 away count. The keys have to be
    // in microseconds for this comparison.
    int64_t bestDistance = kAccuracyReach.count();
    const auto consider = [&](auto it) {
        const int64_t d = key(*it) < at ? at - key(*it) : key(*it) - at;
        // The second candidate has to be strictly nearer, so the earlier sample keeps a tie: with
        // samples at 1,000,000 and 1,400,000, a trigger at 1,200,000 takes the first.
        if (d <= bestDistance && (!best || d < bestDistance)) best = it->accuracy, bestDistance = d;
    };
    if (after != samples.begin()) consider(std::prev(after));
    if (after != samples.end()) consider(after);
    return best;
}

}  // namespace

GpsAccuracyLog readGpsAccuracies(ByteSource& source, bool withGpsTimes, const std::function<void(int64_t)>& onProgress) {
    FmtCatalogue formats;
    // GPS and GPA lines alike begin "GP"; which is which comes from the formats.
    const LogScan scan = readLog(source, {withGpsTimes ? "GP" : "GPA", false}, onProgress, &formats);
    std::map<int64_t, UtcTime> gpsTimes;  // of the first instance's GPS messages, by TimeUS
    GpsAccuracyLog log;
    FmtCatalogue::InForce inForce(formats);
    forEachLine(scan.kept, [&](std::string_view line) {
        // Called ahead of the filters below, so that the catalogue sees every kept line in order,
        // the skipped ones included.
        const MessageFormat* f = inForce.next(line);
        if (!f || (f->name != "GPS" && f->name != "GPA")) return;
        int instance = 0;
        if (const int i = f->fieldOf("I"); i && (!parseNumber(fieldText(line, i), instance) || instance != 0)) return;
        int64_t timeUs = 0;
        const int timeField = f->fieldOf("TimeUS");
        if (!timeField || !parseNumber(fieldText(line, timeField), timeUs)) return;
        if (f->name == "GPS") {
            const int msField = firstColumn(*f, {"GMS", "GPSTime", "TimeMS"}),
                      weekField = firstColumn(*f, {"GWk", "GPSWeek", "Week"});
            int64_t ms = 0, week = 0;
            if (msField && weekField && parseNumber(fieldText(line, msField), ms) &&
                parseNumber(fieldText(line, weekField), week) && week > 0 && ms >= 0)
                gpsTimes.emplace(timeUs, gpsToUtc(week, ms));
            return;
        }
        const int hField = f->fieldOf("HAcc"), vField = f->fieldOf("VAcc");
        Accuracy a;
        if (!hField || !vField || !parseNumber(fieldText(line, hField), a.horizontal) ||
            !parseNumber(fieldText(line, vField), a.vertical))
            return;
        // from_chars also reads "inf" and "nan" as numbers, hence the finite check. NaN fails the
        // comparisons with zero as well.
        if (!(a.horizontal > 0 && a.vertical > 0 && std::isfinite(a.horizontal) && std::isfinite(a.vertical))) return;
        log.byTimeUs.push_back({timeUs, a});
    });
    // nearest needs this order. The stable sort leaves samples of equal TimeUS as the log had
    // them.
    std::stable_sort(log.byTimeUs.begin(), log.byTimeUs.end(), [](const auto& a, const auto& b) { return a.timeUs < b.timeUs; });
    // Pairing waits for the end of the scan, so either message of a pair may come first in the
    // log. TimeUS must be equal to the microsecond; with no GPS messages read, byUtc stays empty.
    for (const GpsAccuracyLog::Sample& s : log.byTimeUs)
        if (const auto t = gpsTimes.find(s.timeUs); t != gpsTimes.end()) log.byUtc.push_back({t->second, s.accuracy});
    // Sorted again by its own key, since ascending TimeUS does not guarantee ascending UTC.
    std::stable_sort(log.byUtc.begin(), log.byUtc.end(), [](const auto& a, const auto& b) { return a.utc < b.utc; });
    return log;
}

GpsAccuracyLog readGpsAccuracies(const std::string& logFileName, bool withGpsTimes,
                                 const std::function<void(int64_t)>& onProgress) {
    InputFile file(logFileName);
    return readGpsAccuracies(file, withGpsTimes, onProgress);
}

bool needsGpsTimes(const Survey& survey) {
    bool needed = false;
    FmtCatalogue::InForce inForce(survey.LogFormats);
    forEachLineUntil(survey.ReadLines, [&](std::string_view line) {
        const MessageFormat* f = inForce.next(line);
        // Overwritten on each line, so the walk has to end at the first true, or a later line with
        // a TimeUS would reset it. A line without a known format does not count.
        needed = f && f->fieldOf("TimeUS") == 0;
        return needed;
    });
    return needed;
}

TriggerAccuracies accuracyForTriggers(const Survey& survey, const FlightReport& report, const std::optional<Accuracy>& given,
                                      const GpsAccuracyLog& log) {
    TriggerAccuracies a;
    a.byTrigger.resize(report.triggers.size());
    a.logSamples = log.byTimeUs.size();
    // Counted ahead of the early returns, so that the number holds for every source.
    for (const TriggerRow& t : report.triggers) a.matched += report.written(t) ? 1 : 0;
    // A given accuracy wins over the log's samples and goes to triggers without a photo too. Of 5
    // triggers with 4 photos, all 5 get it, and both counts are 4.
    if (given) {
        a.source = AccuracySource::Given;
        a.given = *given;
        std::fill(a.byTrigger.begin(), a.byTrigger.end(), given);
        a.matchedWith = a.matched;
        return a;
    }
    if (log.empty()) return a;
    const std::vector<std::string_view> lines = keptLines(survey.ReadLines);
    for (size_t i = 0; i < report.triggers.size(); ++i) {
        const TriggerRow& t = report.triggers[i];
        // The line number counts from 1 within the kept lines. A trigger outside them gets no
        // accuracy, not even by its UTC.
        if (t.line < 1 || static_cast<size_t>(t.line) > lines.size()) continue;
        const std::string_view line = lines[static_cast<size_t>(t.line - 1)];
        const MessageFormat* format = survey.LogFormats.ofKeptLine(line, t.line - 1, lines.size());
        int64_t timeUs = 0;
        const int timeField = format ? format->fieldOf("TimeUS") : 0;
        // TimeUS compares trigger and sample on the log's own clock. Without a readable one, the
        // trigger's UTC is sought in byUtc, and an empty list gives no accuracy.
        if (timeField && parseNumber(fieldText(line, timeField), timeUs))
            a.byTrigger[i] = nearest(log.byTimeUs, [](const auto& s) { return s.timeUs; }, timeUs);
        else
            a.byTrigger[i] = nearest(log.byUtc, [](const auto& s) { return s.utc.time_since_epoch().count(); },
                                     t.utc.time_since_epoch().count());
        if (a.byTrigger[i] && report.written(t)) ++a.matchedWith;
    }
    // One trigger with an accuracy is enough, even one without a photo, so matchedWith can be 0
    // here. Otherwise the source stays None, with logSamples telling why.
    if (std::any_of(a.byTrigger.begin(), a.byTrigger.end(), [](const auto& x) { return x.has_value(); }))
        a.source = AccuracySource::Log;
    return a;
}

TriggerAccuracies accuracyForTriggers(const Survey& survey, const FlightReport& report, const std::optional<Accuracy>& given) {
    // Skips the second read of the log when its result would not be used or there is no log to
    // open.
    if (given || survey.LogFileName.empty()) return accuracyForTriggers(survey, report, given, GpsAccuracyLog{});
    return accuracyForTriggers(survey, report, given, readGpsAccuracies(survey.LogFileName, needsGpsTimes(survey)));
}

std::string accuracySourceText(const TriggerAccuracies& a) {
    switch (a.source) {
    case AccuracySource::Given:
        return "given: " + metresText(a.given.horizontal) + " m horizontal, " + metresText(a.given.vertical) + " m vertical";
    case AccuracySource::Log:
        return "the log's GPA messages (HAcc, VAcc): " + std::to_string(a.matchedWith) + " of " + std::to_string(a.matched) +
               " photos";
    case AccuracySource::Events:
        return "the event file's sdn, sde, sdu (one sigma): " + std::to_string(a.matchedWith) + " of " +
               std::to_string(a.matched) + " photos";
    case AccuracySource::None: break;
    }
    return a.logSamples == 0 ? "none (the log has no GPA accuracies)" : "none (no GPA message near the triggers)";
}

std::string metresText(double metres) {
    char b[32];
    // The shortest text of a double takes at most 24 characters, so 32 always suffice and the
    // error code needs no check.
    return std::string(b, std::to_chars(b, b + sizeof b, metres).ptr);
}

}  // namespace morvane::check
