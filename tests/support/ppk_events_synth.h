#pragma once
// The PPK event file of a synthetic flight: the receiver's mark of each shot of the flight's
// triggered photos, in RTKLIB's .pos layout, with positions off the truth by noise of the
// stated deviations, qualities fix, float and single, some shots unmarked and some marks
// without a photo; and the per-epoch track that must be refused. The truth says which event
// (by its file line) is each photo's.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <algorithm>
#include <string>
#include <vector>

#include "tests/support/check_flight_synth.h"

namespace morvane::synth {

enum class EventTimes { GpstDate, GpstWeek, UtcDate, JstDate };

struct EventFileForm {
    EventTimes times = EventTimes::GpstDate;
    bool dms = false;
    char separator = ' ';
    bool geodetic = false;  // heights above the geoid, else ellipsoidal
};

struct EventScenario {
    uint32_t seed = 7;
    int unmarked = 3;   // triggered shots without an event
    int extra = 2;      // events without a photo, half way between two shots
    int floats = 4;     // events of float quality (Q 2)
    int singles = 2;    // events of single quality (Q 5)
};

struct EventTruth {
    int64_t line = 0;          // the event's line in the file
    int quality = 1;
    double lat = 0, lng = 0, height = 0;  // the written values
    double sdn = 0, sde = 0, sdu = 0;
};

struct EventFile {
    std::string text;
    std::map<std::string, EventTruth> ofPhoto;  // the photos with an event
    std::vector<std::string> unmarkedPhotos;    // triggered photos the receiver did not mark
    std::vector<int64_t> extraLines;            // events without a photo
    int events = 0;
};

namespace detail {

inline std::string timeField(int64_t utcUs, EventTimes form, char sep) {
    using namespace std::chrono;
    const int leap = 18;  // GPS − UTC for the flights' 2024 dates
    int64_t us = (utcUs + 500) / 1000 * 1000;  // written to the millisecond
    if (form == EventTimes::GpstDate || form == EventTimes::GpstWeek) us += leap * 1'000'000;
    if (form == EventTimes::JstDate) us += 9 * 3'600'000'000LL;
    char b[64];
    if (form == EventTimes::GpstWeek) {
        const int64_t sinceEpoch = us - sys_days{year{1980} / January / 6}.time_since_epoch() / microseconds{1};
        const int64_t week = sinceEpoch / (604'800LL * 1'000'000);
        const int64_t into = sinceEpoch - week * 604'800LL * 1'000'000;
        std::snprintf(b, sizeof b, "%4lld%c%11.3f", static_cast<long long>(week), sep, static_cast<double>(into) / 1e6);
        return b;
    }
    const sys_time<microseconds> t{microseconds{us}};
    const sys_days d = floor<days>(t);
    const year_month_day ymd{d};
    const hh_mm_ss hms{t - d};
    std::snprintf(b, sizeof b, "%04d/%02u/%02u %02d:%02d:%02d.%03d", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()), static_cast<int>(hms.hours().count()), static_cast<int>(hms.minutes().count()),
                  static_cast<int>(hms.seconds().count()), static_cast<int>(hms.subseconds().count() / 1000));
    return b;
}

inline std::string angleField(double deg, bool dms, char sep) {
    char b[64];
    if (!dms) {
        std::snprintf(b, sizeof b, "%14.9f", deg);
        return b;
    }
    const double a = std::abs(deg);
    int d = static_cast<int>(a);
    int m = static_cast<int>((a - d) * 60);
    double s = (a - d - m / 60.0) * 3600;
    if (s >= 59.99995) s = 0, ++m;
    if (m >= 60) m = 0, ++d;
    std::snprintf(b, sizeof b, "%s%d%c%02d%c%08.5f", deg < 0 ? "-" : "", d, sep, m, sep, s);
    return b;
}

inline std::string header(const EventFileForm& form) {
    const char* timeName = form.times == EventTimes::UtcDate ? "UTC" : form.times == EventTimes::JstDate ? "JST" : "GPST";
    std::string h = "% program   : RTKPOST ver.2.4.3 b34\n% inp file  : rover.obs\n% elev mask : 15.0 deg\n"
                    "% pos mode  : kinematic\n";
    h += std::string("% (lat/lon/height=WGS84/") + (form.geodetic ? "geodetic" : "ellipsoidal") +
         ",Q=1:fix,2:float,3:sbas,4:dgps,5:single,6:ppp,ns=# of satellites)\n";
    const char* lat = form.dms ? "latitude(d'\")" : "latitude(deg)";
    const char* lon = form.dms ? "longitude(d'\")" : "longitude(deg)";
    const std::vector<std::string> names{timeName, lat, lon, "height(m)", "Q", "ns", "sdn(m)", "sde(m)", "sdu(m)",
                                         "sdne(m)", "sdeu(m)", "sdun(m)", "age(s)", "ratio"};
    h += "%  ";
    for (size_t i = 0; i < names.size(); ++i) h += (i ? std::string(1, form.separator == ',' ? ',' : ' ') + " " : "") + names[i];
    return h + "\n";
}

inline std::string line(int64_t utcUs, double lat, double lng, double height, int q, double sdn, double sde, double sdu,
                        const EventFileForm& form) {
    const char sep = form.separator;
    const std::string s = sep == ',' ? "," : "   ";
    char rest[160];
    std::snprintf(rest, sizeof rest, "%10.4f%s%3d%s%3d%s%8.4f%s%8.4f%s%8.4f%s%8.4f%s%8.4f%s%8.4f%s%6.2f%s%6.1f", height, s.c_str(), q,
                  s.c_str(), 14, s.c_str(), sdn, s.c_str(), sde, s.c_str(), sdu, s.c_str(), 0.0012, s.c_str(), -0.0021,
                  s.c_str(), 0.0008, s.c_str(), 0.0, s.c_str(), 999.9);
    return timeField(utcUs, form.times, sep == ',' ? ',' : ' ') + s + angleField(lat, form.dms, sep == ',' ? ' ' : ' ') + s +
           angleField(lng, form.dms, ' ') + s + rest + "\n";
}

}  // namespace detail

// The events of f's triggered photos (their true shutter instants, 1 ms after the flash of the
// hot-shoe), written in form.
inline EventFile makeEventFile(const Flight& f, const EventScenario& es, const EventFileForm& form) {
    std::mt19937 rng(es.seed);
    const auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    std::normal_distribution<double> gauss(0, 1);
    std::vector<size_t> shots;
    for (size_t i = 0; i < f.photos.size(); ++i)
        if (f.photos[i].line > 0) shots.push_back(i);
    EventFile out;
    std::set<size_t> unmarked, floats, singles;
    while (static_cast<int>(unmarked.size()) < es.unmarked && unmarked.size() + 4 < shots.size())
        unmarked.insert(static_cast<size_t>(uniform(1, static_cast<double>(shots.size()) - 1)));
    const auto pick = [&](std::set<size_t>& into, int n) {
        for (int tries = 0; static_cast<int>(into.size()) < n && tries < 1000; ++tries) {
            const size_t k = static_cast<size_t>(uniform(0, static_cast<double>(shots.size())));
            if (!unmarked.contains(k) && !floats.contains(k) && !singles.contains(k)) into.insert(k);
        }
    };
    pick(floats, es.floats);
    pick(singles, es.singles);
    struct Ev {
        int64_t utc;
        std::string photo;  // "" for an extra
        int q;
    };
    std::vector<Ev> evs;
    for (size_t k = 0; k < shots.size(); ++k) {
        const Photo& p = f.photos[shots[k]];
        if (unmarked.contains(k)) {
            out.unmarkedPhotos.push_back(p.name);
            continue;
        }
        evs.push_back({p.shutterUtcUs + 1000, p.name, floats.contains(k) ? 2 : singles.contains(k) ? 5 : 1});
    }
    for (int e = 0; e < es.extra && shots.size() > 4; ++e) {
        // Half way between two marked shots that both have their photo.
        const size_t k = 1 + static_cast<size_t>(e) * (shots.size() - 2) / static_cast<size_t>(es.extra + 1);
        const int64_t a = f.photos[shots[k]].shutterUtcUs, b = f.photos[shots[k + 1]].shutterUtcUs;
        evs.push_back({a + (b - a) / 2, "", 1});
    }
    std::sort(evs.begin(), evs.end(), [](const Ev& a, const Ev& b) { return a.utc < b.utc; });

    out.text = detail::header(form);
    int64_t lineNo = static_cast<int64_t>(std::count(out.text.begin(), out.text.end(), '\n'));
    double lat = 30.3484544, lng = 100.004582;
    for (const Ev& e : evs) {
        lat += 0.00003, lng += 0.0000001;
        const double sdn = e.q == 1 ? 0.008 : e.q == 2 ? 0.25 : 1.8, sde = sdn * 0.9, sdu = sdn * 2.1;
        // The written position: the truth off by noise of the stated deviations.
        const double wLat = lat + gauss(rng) * sdn / 111'320.0, wLng = lng + gauss(rng) * sde / 96'100.0;
        const double wH = (form.geodetic ? 572.21 : 604.11) + gauss(rng) * sdu;
        out.text += detail::line(e.utc, wLat, wLng, wH, e.q, sdn, sde, sdu, form);
        ++lineNo;
        ++out.events;
        if (e.photo.empty()) out.extraLines.push_back(lineNo);
        else out.ofPhoto[e.photo] = {lineNo, e.q, wLat, wLng, wH, sdn, sde, sdu};
    }
    return out;
}

// The rover's every epoch at 5 Hz over the flight: what a PPK run writes without event marks.
inline std::string makeEpochTrack(const Flight& f, const EventFileForm& form) {
    int64_t first = 0, last = 0;
    for (const Photo& p : f.photos)
        if (p.line > 0) {
            if (first == 0) first = p.shutterUtcUs;
            last = p.shutterUtcUs;
        }
    std::string text = detail::header(form);
    // On the receiver's epochs: whole fifths of a second.
    for (int64_t t = first - first % 200'000; t <= last; t += 200'000)
        text += detail::line(t, 30.35, 100.0, 604.1, 1, 0.01, 0.01, 0.02, form);
    return text;
}

}  // namespace morvane::synth
