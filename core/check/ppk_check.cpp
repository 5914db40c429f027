/*
 * Runs the photo check on the events of a PPK solution instead of a log's triggers. checkEvents
 * drops events of too low a quality and hands the rest to the common check as triggers;
 * matchEvents pairs that result again under another offset, and eventAccuracies reads the
 * deviations back by trigger index, so events and triggers must stay parallel. compareWithLog
 * stands apart: it matches the events against a log's trigger lines by time alone.
 */
#include "core/check/ppk_check.h"

#include <map>

#include "core/check/check_texts.h"
#include "core/check/clock_match.h"
#include "core/check/photo_folder.h"
#include "core/check/report_text.h"
#include "core/check/trigger_lines.h"
#include "core/failures.h"

namespace morvane::check {
namespace {

// A lower rank is a better solution, so this is the highest rank still accepted.
int worstRank(MinQuality min) {
    switch (min) {
    case MinQuality::Fix: return qualityRank(SolutionQuality::Fix);
    case MinQuality::Float: return qualityRank(SolutionQuality::Float);
    case MinQuality::Single: break;
    }
    return qualityRank(SolutionQuality::Single);
}

TriggerRow triggerOf(const PpkEvent& e, int64_t taken) {
    TriggerRow t;
    t.line = taken;
    t.fileLine = e.fileLine;
    t.utc = e.utc;
    t.lat = e.lat, t.lng = e.lng, t.alt = e.alt;
    t.latDeg = e.latDeg, t.lngDeg = e.lngDeg, t.altM = e.height;
    return t;
}

}  // namespace

std::optional<MinQuality> minQualityNamed(std::string_view name) {
    if (name == "fix") return MinQuality::Fix;
    if (name == "float") return MinQuality::Float;
    if (name == "single") return MinQuality::Single;
    return std::nullopt;
}

bool qualityTaken(SolutionQuality q, MinQuality min) { return qualityRank(q) <= worstRank(min); }

EventCheck checkEvents(const PpkEventFile& file, const EventCheckOptions& options, const CheckProgress& progress) {
    EventCheck c;
    c.minQuality = options.minQuality;
    c.timeSystem = file.timeSystem;
    c.heights = file.heights;
    c.heightsStated = file.heightsStated;
    // With no folder given the name is empty, and listPhotos then lists the current directory.
    const std::string folder = options.photoDir ? *options.photoDir : std::string();
    // Counted before a photo is opened: a track of a hundred thousand epochs is refused at once.
    const std::string track = trackRefusal(file.events, listPhotos(folder).photos.size());
    if (!track.empty()) throw Failure(track);
    for (const PpkEvent& e : file.events) {
        if (!qualityTaken(e.quality, options.minQuality)) {
            c.leftOut.push_back(e);
            continue;
        }
        // The number is taken before the event is appended below; the other way round the first
        // trigger would be 2.
        c.report.triggers.push_back(triggerOf(e, static_cast<int64_t>(c.events.size()) + 1));
        c.events.push_back(e);
    }
    if (c.events.empty())
        throw CheckFailure(Text::NoQualityEvents, {std::to_string(c.leftOut.size())});
    c.report.photoFolder = folder;
    // triggerOf sets no camera, so the report lists the single camera 0.
    c.report.cameras = {0};
    c.report = checkTriggers(std::move(c.report), options.offset, progress);
    return c;
}

EventCheck matchEvents(EventCheck check, Micros offset) {
    check.report = matchFlight(std::move(check.report), offset);
    return check;
}

LogComparison compareWithLog(const std::vector<PpkEvent>& events, const Survey& survey) {
    const TriggerLog log = readTriggers(survey);
    // The camera with the most trigger lines, as the check takes by default.
    std::map<int, int> count;
    for (const TriggerRow& r : log.rows) ++count[r.camera];
    // Starts from the first camera listed and changes only for a strictly higher count, so on a
    // tie that first camera stays.
    int camera = log.cameras.empty() ? 0 : log.cameras.front();
    for (const auto& [cam, n] : count)
        if (n > count[camera]) camera = cam;
    std::vector<TriggerRow> lines;
    for (const TriggerRow& r : log.rows)
        if (r.camera == camera) lines.push_back(r);

    // The events stand where the photos stand in the check: a clock (here the receiver's, off
    // from the log's by the latency alone) read to the millisecond.
    ClockMatchInput in;
    for (const TriggerRow& r : lines) in.triggers.push_back(r.utc.time_since_epoch().count());
    for (const PpkEvent& e : events) in.photos.push_back(e.utc.time_since_epoch().count());
    in.resolutionUs = 1000;
    const ClockMatch m = matchClocks(in);

    LogComparison out;
    out.ambiguous = m.ambiguous;
    out.matched = m.matched;
    out.offset = Micros{m.clock.offsetUs};
    // A negative index means no partner, in both directions.
    for (size_t t = 0; t < lines.size(); ++t)
        if (m.photoOfTrigger[t] < 0) out.unmarked.push_back(lines[t]);
    for (size_t e = 0; e < events.size(); ++e) {
        // An event lands in one list at most: without a line, or paired while another event or
        // another line would fit as well. Clear pairs are in neither.
        if (m.triggerOfPhoto[e] < 0) out.withoutTrigger.push_back(events[e]);
        else if (m.uncertainWith[e] >= 0 || m.uncertainTrigger[e] >= 0)
            out.uncertain.emplace_back(lines[static_cast<size_t>(m.triggerOfPhoto[e])], events[e]);
    }
    return out;
}

TriggerAccuracies eventAccuracies(const EventCheck& check) {
    TriggerAccuracies a;
    a.source = AccuracySource::Events;
    a.byTrigger.resize(check.report.triggers.size());
    for (size_t i = 0; i < check.report.triggers.size(); ++i) {
        const bool matched = check.report.triggers[i].photo >= 0;
        a.matched += matched ? 1 : 0;
        const PpkEvent& e = check.events[i];
        // Still counted as matched but left without an accuracy: with 10 paired events of which 8
        // have deviations, matched is 10 and matchedWith is 8.
        if (!e.hasDeviations) continue;
        a.byTrigger[i] = Accuracy{horizontalSigma(e), e.sdu};
        a.matchedWith += matched ? 1 : 0;
    }
    // Deviations on unpaired events alone do not count: the source becomes None, and the export
    // then writes no accuracy columns.
    if (a.matchedWith == 0) a.source = AccuracySource::None;
    return a;
}

}  // namespace morvane::check
