#include "core/check/report_text.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace morvane::check {
namespace {

std::string format(const char* f, auto... args) {
    char buf[256];
    std::snprintf(buf, sizeof buf, f, args...);
    return buf;
}

std::string plural(int64_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

int64_t countIf(const auto& rows, auto pred) {
    int64_t n = 0;
    for (const auto& r : rows) n += pred(r) ? 1 : 0;
    return n;
}

}  // namespace

std::string secondsText(Micros m) {
    const int64_t us = m.count();
    const uint64_t a = us < 0 ? 0 - static_cast<uint64_t>(us) : static_cast<uint64_t>(us);
    return format("%c%" PRIu64 ".%03" PRIu64 " s", us < 0 ? '-' : '+', a / 1000000, a % 1000000 / 1000);
}

std::string clockText(Micros m) {
    const int64_t us = m.count();
    const uint64_t a = us < 0 ? 0 - static_cast<uint64_t>(us) : static_cast<uint64_t>(us);
    const uint64_t s = a / 1000000;
    return format("%c%02" PRIu64 ":%02" PRIu64 ":%02" PRIu64 ".%03" PRIu64, us < 0 ? '-' : '+', s / 3600, s / 60 % 60,
                  s % 60, a % 1000000 / 1000);
}

std::string timeText(std::chrono::sys_time<Micros> t) {
    using namespace std::chrono;
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    const int64_t us = (t - day).count();
    const int64_t s = us / 1000000;
    return format("%04d-%02u-%02u %02" PRId64 ":%02" PRId64 ":%02" PRId64 ".%03" PRId64, static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), s / 3600, s / 60 % 60, s % 60,
                  us % 1000000 / 1000);
}

std::string verdictOf(const FlightReport& r) {
    const int64_t photos = static_cast<int64_t>(r.photos.size()), triggers = static_cast<int64_t>(r.triggers.size());
    if (photos == 0) return "No photos to check: nothing can be paired.";
    if (triggers == 0) return "No trigger lines with a GPS time: nothing can be paired.";
    if (r.ambiguous)
        return "The clock offset is ambiguous: two offsets one trigger interval apart hold nearly as many pairs, "
               "and times alone cannot tell which is right; choose one.";
    if (r.allMatched()) return "Every photo has its trigger: " + plural(r.matched, "pair", "pairs") + ", pair by time or by order.";
    const int64_t lonePhotos = photos - r.matched, loneTriggers = triggers - r.matched;
    std::string v;
    if (lonePhotos) v += plural(lonePhotos, "photo", "photos") + " without a trigger";
    if (lonePhotos && loneTriggers) v += ", ";
    if (loneTriggers) v += plural(loneTriggers, "trigger", "triggers") + " without a photo";
    return v + ": pairing by order would be wrong; pair by time.";
}

std::string reportText(const FlightReport& r) {
    std::string out;
    const int64_t untimed = countIf(r.photos, [](const PhotoRow& p) { return !p.cameraTime; });
    out += "Photos: " + std::to_string(r.photos.size());
    if (!r.photoFolder.empty()) out += " in " + r.photoFolder;
    if (untimed) out += " (" + std::to_string(untimed) + " without a readable time)";
    out += "\nTriggers: " + std::to_string(r.triggers.size());
    if (r.untimedTriggers) out += " (and " + plural(r.untimedTriggers, "kept line", "kept lines") + " without a GPS time)";
    out += "\n";
    if (r.cameras.size() > 1 || (r.cameras.size() == 1 && r.cameras.front() != 0)) {
        out += "Cameras in the log:";
        for (size_t i = 0; i < r.cameras.size(); ++i) out += (i ? ", " : " ") + std::to_string(r.cameras[i]);
        out += "; checked: " + std::to_string(r.camera) + "\n";
    }
    out += "Matched pairs: " + std::to_string(r.matched) + "\n";
    if (r.ambiguous) {
        out += "Clock offset: ambiguous, photo clock minus UTC at the first trigger:\n";
        for (const OffsetCandidate& c : r.candidates)
            out += "  " + secondsText(c.offset) + " (" + clockText(c.offset) + "): " + plural(c.pairs, "pair", "pairs") + "\n";
    } else if (!r.photos.empty() && !r.triggers.empty()) {
        out += "Clock offset: " + secondsText(r.offset) + " (" + clockText(r.offset) +
               "), photo clock minus UTC at the first trigger" + (r.offsetGiven ? ", as given" : "") + "\n";
        // Below a twentieth of a ppm it is rounding, and "-0.0" would only puzzle.
        out += format("Clock drift: %+.1f ppm\n", std::abs(r.driftPpm) < 0.05 ? 0.0 : r.driftPpm);
        if (r.matched) out += "Largest residual: " + secondsText(r.maxResidual) + "\n";
    }
    const int64_t lonePhotos = countIf(r.photos, [](const PhotoRow& p) { return p.trigger < 0; });
    if (lonePhotos) {
        out += "Photos without a trigger (" + std::to_string(lonePhotos) + "):\n";
        for (const PhotoRow& p : r.photos) {
            if (p.trigger >= 0) continue;
            out += "  " + p.name + "  ";
            out += p.cameraTime ? timeText(*p.cameraTime) + " camera clock" : "no readable time (" + p.problem + ")";
            out += "\n";
        }
    }
    const int64_t loneTriggers = countIf(r.triggers, [](const TriggerRow& t) { return t.photo < 0; });
    if (loneTriggers) {
        out += "Triggers without a photo (" + std::to_string(loneTriggers) + "):\n";
        for (const TriggerRow& t : r.triggers)
            if (t.photo < 0) out += "  line " + std::to_string(t.line) + "  " + timeText(t.utc) + " UTC\n";
    }
    out += "Verdict: " + r.verdict + "\n";
    return out;
}

}  // namespace morvane::check
