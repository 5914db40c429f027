/*
 * Puts a FlightReport into words: small formatters for offsets and times, a one-paragraph verdict,
 * and the full report that ends with that verdict. The report is only read here; the pairing, its
 * candidates and its uncertain pairs must be settled before. reportText works from the counts down
 * to the single photos and triggers, and leaves out the parts that need camera times when there
 * are none. When two offsets fit equally, it describes both candidates, A and B, in place of one
 * pairing.
 */
#include "core/check/report_text.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace morvane::check {
namespace {

// Cuts the text at 255 characters, so it suits numbers and times, not names or paths.
std::string format(const char* f, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, f, args...);
    return buf;
}

int64_t countIf(const auto& rows, auto pred) {
    int64_t n = 0;
    for (const auto& r : rows) n += pred(r) ? 1 : 0;
    return n;
}

}  // namespace

std::string secondsText(Micros m) {
    const int64_t us = m.count();
    // Negating in unsigned arithmetic also holds for the smallest int64_t, whose magnitude no
    // int64_t can hold. The milliseconds are cut, not rounded: -1'234'567 microseconds give
    // "-1.234 s".
    const uint64_t a = us < 0 ? 0 - static_cast<uint64_t>(us) : static_cast<uint64_t>(us);
    return format("%c%" PRIu64 ".%03" PRIu64 " s", us < 0 ? '-' : '+', a / 1000000, a % 1000000 / 1000);
}

// 3'723'004'000 microseconds give "+01:02:03.004". The hours do not wrap at 24, since this is a
// difference and not a time of day.
std::string clockText(Micros m) {
    const int64_t us = m.count();
    const uint64_t a = us < 0 ? 0 - static_cast<uint64_t>(us) : static_cast<uint64_t>(us);
    const uint64_t s = a / 1000000;
    return format("%c%02" PRIu64 ":%02" PRIu64 ":%02" PRIu64 ".%03" PRIu64, us < 0 ? '-' : '+', s / 3600, s / 60 % 60,
                  s % 60, a % 1000000 / 1000);
}

// The photo must be uncertain and have a trigger. The doubt is either a second photo for the same
// trigger or, when uncertainWith is negative, a second trigger for the photo, whose index must
// then be valid.
std::string uncertainPairText(const FlightReport& r, const PhotoRow& p, Language l) {
    const TriggerRow& t = r.triggers[static_cast<size_t>(p.trigger)];
    if (p.uncertainWith >= 0)
        return say(Text::UncertainPhotos, l, {lineText(t, l), p.name, r.photos[static_cast<size_t>(p.uncertainWith)].name});
    return say(Text::UncertainTriggers, l, {lineText(t, l), lineText(r.triggers[static_cast<size_t>(p.uncertainTrigger)], l), p.name});
}

std::string timeText(std::chrono::sys_time<Micros> t) {
    using namespace std::chrono;
    // floor, not truncation, keeps the time of day from being negative for times before 1970.
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const int64_t us = (t - day).count();
    const int64_t s = us / 1000000;
    return format("%04d-%02u-%02u %02" PRId64 ":%02" PRId64 ":%02" PRId64 ".%03" PRId64, static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), s / 3600, s / 60 % 60, s % 60,
                  us % 1000000 / 1000);
}

namespace {

std::string number(int64_t n) { return std::to_string(n); }

// "+0.123 s" without the sign, for spreads and tolerances.
std::string span(Micros m) { return secondsText(m).substr(1); }

bool anyTime(const FlightReport& r) {
    for (const PhotoRow& p : r.photos)
        if (p.cameraTime) return true;
    return false;
}

// Unmatched triggers that all come after the last photo's trigger in the order pairing, and
// every photo with the trigger of its place: the order pairing is right but for its tail.
int64_t leftoverTriggers(const FlightReport& r) {
    // With 100 photos and 103 triggers, photo i on trigger i throughout, the result is 3. One
    // photo that is moved, unpaired or uncertain makes it 0, and the verdict then takes its
    // general form.
    if (r.photos.empty() || r.photos.size() >= r.triggers.size()) return 0;
    for (size_t i = 0; i < r.photos.size(); ++i)
        if (r.photos[i].trigger != static_cast<int>(i) || r.photos[i].uncertain()) return 0;
    return static_cast<int64_t>(r.triggers.size() - r.photos.size());
}

}  // namespace

std::string lineText(const TriggerRow& t, Language l) {
    // A trigger with no file line of its own, marked by 0, shows "?".
    return say(Text::LineKept, l, {t.fileLine ? number(t.fileLine) : std::string("?"), number(t.line)});
}

std::string verdictOf(const FlightReport& r, Language l, Reader reader) {
    // Hides the function of the same name, so that each text below gets the language and the
    // reader without repeating them.
    auto say = [&](Text text, std::initializer_list<std::string> values = {}) { return check::say(text, l, values, reader); };
    const int64_t photos = static_cast<int64_t>(r.photos.size()), triggers = static_cast<int64_t>(r.triggers.size());
    // The first case that applies gives the verdict, so the order counts: missing photos, triggers
    // or times come before any judgement of the pairing, which would mean nothing without them.
    if (photos == 0) return say(Text::NoPhotos);
    if (triggers == 0) return say(Text::NoTriggers);
    if (!anyTime(r)) return say(Text::NoPhotoTimes);
    if (r.ambiguous && r.candidates.size() == 2) {
        // Cuts the " s" that secondsText appends: "+3600.000 s" becomes "+3600.000".
        const std::string a = secondsText(r.candidates[0].offset), b = secondsText(r.candidates[1].offset);
        // As --offset takes them: no unit.
        return say(Text::Ambiguous, {say(Text::ChooseOffset, {a.substr(0, a.size() - 2), b.substr(0, b.size() - 2)})});
    }
    if (r.allMatched()) return say(Text::AllMatched, {number(r.matched)});
    if (const int64_t tail = leftoverTriggers(r)) return say(Text::LeftoverTriggers, {number(tail)});
    const int64_t lonePhotos = countIf(r.photos, [](const PhotoRow& p) { return p.trigger < 0; });
    const int64_t loneTriggers = countIf(r.triggers, [](const TriggerRow& t) { return t.photo < 0; });
    std::string v = say(Text::Unmatched, {number(lonePhotos), number(loneTriggers)});
    if (r.uncertain) v += say(Text::UnmatchedUncertain, {number(r.uncertain)});
    // The order pairing: the n-th photo with the n-th trigger line.
    bool orderWrong = false;
    // Photos beyond the last trigger are expected to have none: for three photos and two triggers
    // the order pairing is 0, 1, -1.
    for (size_t i = 0; i < r.photos.size(); ++i)
        if (r.photos[i].trigger != (i < r.triggers.size() ? static_cast<int>(i) : -1)) orderWrong = true;
    if (orderWrong) v += say(Text::OrderWrong);
    return v + say(Text::NextStepPair);
}

namespace {

// Lists the photos and triggers that one pairing leaves alone. triggerOfPhoto needs an entry for
// each photo, negative for no trigger. under is the candidate's letter, or empty when there is a
// single pairing to speak of.
void listUnmatched(std::string& out, const FlightReport& r, const std::vector<int>& triggerOfPhoto, const std::string& under,
                   Language l) {
    std::vector<char> taken(r.triggers.size(), 0);
    int64_t lone = 0;
    for (size_t i = 0; i < r.photos.size(); ++i) {
        const int t = triggerOfPhoto[i];
        if (t >= 0) taken[static_cast<size_t>(t)] = 1;
        else ++lone;
    }
    if (lone) {
        out += (under.empty() ? say(Text::LonePhotos, l, {number(lone)}) : say(Text::LonePhotosOf, l, {under, number(lone)})) + "\n";
        for (size_t i = 0; i < r.photos.size(); ++i) {
            if (triggerOfPhoto[i] >= 0) continue;
            const PhotoRow& p = r.photos[i];
            // Without a corrected time the photo cannot be placed among the triggers, so its
            // problem is told instead.
            if (!p.cameraTime || !p.correctedTime) {
                out += say(Text::LonePhotoUntimed, l, {p.name, p.problem}) + "\n";
                continue;
            }
            // Where it falls among the triggers, by UTC.
            const TriggerRow* before = nullptr;
            const TriggerRow* after = nullptr;
            for (const TriggerRow& t : r.triggers) {
                // Looks through all the triggers and so needs no order by time. A trigger at the
                // very same time counts as before.
                if (t.utc <= *p.correctedTime && (!before || t.utc > before->utc)) before = &t;
                if (t.utc > *p.correctedTime && (!after || t.utc < after->utc)) after = &t;
            }
            const std::string where = !before  ? say(Text::BeforeFirst, l)
                                      : !after ? say(Text::AfterLast, l)
                                               : say(Text::Between, l, {lineText(*before, l), lineText(*after, l)});
            out += say(Text::LonePhotoTimed, l, {p.name, timeText(*p.cameraTime), timeText(*p.correctedTime), where}) + "\n";
        }
    }
    int64_t loneTriggers = 0;
    // Close triggers are left out of the count and the list, as reportText gives them a list of
    // their own.
    for (size_t t = 0; t < r.triggers.size(); ++t) loneTriggers += taken[t] || r.triggers[t].close ? 0 : 1;
    if (loneTriggers) {
        out += (under.empty() ? say(Text::LoneTriggers, l, {number(loneTriggers)})
                              : say(Text::LoneTriggersOf, l, {under, number(loneTriggers)})) +
               "\n";
        for (size_t t = 0; t < r.triggers.size(); ++t)
            if (!taken[t] && !r.triggers[t].close)
                out += say(Text::LoneTrigger, l, {lineText(r.triggers[t], l), timeText(r.triggers[t].utc)}) + "\n";
    }
}

}  // namespace

std::string reportText(const FlightReport& r, Language l) {
    std::string out;
    const int64_t untimed = countIf(r.photos, [](const PhotoRow& p) { return !p.cameraTime; });
    out += say(Text::Photos, l, {number(static_cast<int64_t>(r.photos.size())), r.photoFolder.empty() ? "." : r.photoFolder});
    if (untimed) out += say(Text::PhotosUntimed, l, {number(untimed)});
    out += "\n";
    if (!r.notFiles.empty()) {
        std::string names;
        for (const std::string& n : r.notFiles) names += (names.empty() ? "" : ", ") + n;
        out += say(Text::NotFiles, l, {names}) + "\n";
    }
    out += say(Text::Triggers, l, {number(static_cast<int64_t>(r.triggers.size()))});
    if (r.untimedTriggers) out += say(Text::TriggersUntimed, l, {number(r.untimedTriggers)});
    out += "\n";
    // A single camera numbered 0 is not worth a line; several cameras, or one with another number,
    // are.
    if (r.cameras.size() > 1 || (r.cameras.size() == 1 && r.cameras.front() != 0)) {
        std::string all;
        for (size_t i = 0; i < r.cameras.size(); ++i) all += (i ? ", " : "") + number(r.cameras[i]);
        out += say(Text::Cameras, l, {all, number(r.camera)}) + "\n";
    }
    out += say(Text::Matched, l, {number(r.matched)});
    if (r.uncertain) out += say(Text::MatchedUncertain, l, {number(r.uncertain)});
    out += "\n";
    // Offset, drift, resolution and residual mean something only with photos, triggers and at
    // least one camera time.
    const bool checked = !r.photos.empty() && !r.triggers.empty() && anyTime(r);
    // Used again for the lists of unmatched rows further down, so that A and B stand for the same
    // candidates in both places.
    const char* names[] = {"A", "B"};
    if (checked && r.ambiguous) {
        out += say(Text::OffsetAmbiguous, l) + "\n";
        for (size_t i = 0; i < r.candidates.size() && i < 2; ++i) {
            const OffsetCandidate& c = r.candidates[i];
            out += say(Text::Candidate, l, {names[i], secondsText(c.offset), clockText(c.offset), number(c.pairs), span(c.spread)}) + "\n";
        }
    } else if (checked) {
        out += say(Text::Offset, l, {secondsText(r.offset), clockText(r.offset)}) + (r.offsetGiven ? say(Text::OffsetGiven, l) : "") + "\n";
        // Below a twentieth of a ppm it is rounding, and "-0.0" would only puzzle.
        out += std::abs(r.driftPpm) < 0.05 ? say(Text::DriftNone, l) : say(Text::Drift, l, {format("%+.1f", r.driftPpm)});
        out += "\n";
    }
    if (checked) {
        out += (r.coarse ? say(Text::TimesCoarse, l, {span(r.resolution), span(r.interval)}) : say(Text::TimesFine, l, {span(r.resolution)})) + "\n";
        if (r.zoneTagged) out += say(Text::ZoneNotUsed, l, {number(r.zoneTagged)}) + "\n";
        // An ambiguous result has no one offset for a residual to be measured against.
        if (r.matched && !r.ambiguous) out += say(Text::LargestResidual, l, {span(r.maxResidual), span(r.tolerance)}) + "\n";
    }
    if (countIf(r.triggers, [](const TriggerRow& t) { return t.close; })) {
        out += say(Text::CloseTriggers, l, {span(r.closeGap)}) + "\n";
        for (const TriggerRow& t : r.triggers)
            if (t.close) out += say(Text::CloseTrigger, l, {lineText(t, l)}) + "\n";
    }
    if (r.uncertain && !r.ambiguous) {
        out += say(Text::UncertainPairs, l) + "\n";
        // Both conditions are what uncertainPairText needs to index the triggers.
        for (const PhotoRow& p : r.photos)
            if (p.uncertain() && p.trigger >= 0) out += uncertainPairText(r, p, l) + "\n";
    }
    if (r.ambiguous) {
        // Each candidate is listed by its own pairing, not by the triggers stored in the photos.
        for (size_t i = 0; i < r.candidates.size() && i < 2; ++i) listUnmatched(out, r, r.candidates[i].triggerOfPhoto, names[i], l);
    } else {
        std::vector<int> ofPhoto;
        for (const PhotoRow& p : r.photos) ofPhoto.push_back(p.trigger);
        // With no photos the list would only repeat every trigger, so it is left out.
        if (checked || !r.photos.empty()) listUnmatched(out, r, ofPhoto, "", l);
        if (checked && r.candidates.size() == 2 && !r.offsetGiven) {
            // Candidate 0 is the chosen offset and 1 the runner-up. With 98 pairs against 95 the
            // reason given is the 3 pairs more; with equal pairs it is the spread.
            const OffsetCandidate &c = r.candidates[0], &n = r.candidates[1];
            out += say(Text::NextBest, l, {secondsText(n.offset), number(n.pairs), span(n.spread)}) + "; " +
                   (c.pairs != n.pairs ? say(Text::ChosenByPairs, l, {number(c.pairs - n.pairs)})
                                       : say(Text::ChosenBySpread, l, {span(c.spread), span(n.spread)})) +
                   "\n";
        }
        // Three states: no value says nothing, 0 says that the order pairing agrees, and another
        // number tells how many differ.
        if (r.orderDiffers)
            out += (*r.orderDiffers ? say(Text::OrderDiffers, l, {number(*r.orderDiffers)}) : say(Text::OrderSame, l)) + "\n";
    }
    out += say(Text::Verdict, l, {verdictOf(r, l)}) + "\n";
    return out;
}

}  // namespace morvane::check
