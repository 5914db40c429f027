#pragma once
// Synthetic survey flights for the flight check: a text log with FMT and CAM lines, small
// valid JPEG photos whose EXIF carries the camera clock's times, and the truth of which
// photo belongs to which trigger line. Header only: the generator tool and the tests share it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace morvane::synth {

// A 16 x 16 grey baseline JPEG, everything after SOI (and without its JFIF APP0): the tables,
// the frame, the scan and EOI. Any image reader opens it.
inline const std::string& tinyJpegBody() {
    static const std::string body = [] {
        static const char hex[] =
            "ffdb004300080606070605080707070909080a0c140d0c0b0b0c1912130f141d1a1f1e1d1a1c1c20242e2720222c231c1c2837292c3031"
            "3434341f27393d38323c2e333432ffc0000b080010001001011100ffc4001f0000010501010101010100000000000000000102030405060708"
            "090a0bffc400b5100002010303020403050504040000017d01020300041105122131410613516107227114328191a1082342b1c11552d1f0"
            "2433627282090a161718191a25262728292a3435363738393a434445464748494a535455565758595a636465666768696a737475767778797a"
            "838485868788898a92939495969798999aa2a3a4a5a6a7a8a9aab2b3b4b5b6b7b8b9bac2c3c4c5c6c7c8c9cad2d3d4d5d6d7d8d9dae1e2e3e4"
            "e5e6e7e8e9eaf1f2f3f4f5f6f7f8f9faffda0008010100003f00e5bfb03fd8a3fb03fd8af51fec0ff628fec0ff0062bfffd9";
        std::string b;
        for (size_t i = 0; hex[i] && hex[i + 1]; i += 2) b += static_cast<char>(std::stoi(std::string(hex + i, 2), nullptr, 16));
        return b;
    }();
    return body;
}

// What a photo's EXIF says.
struct ExifTimes {
    std::optional<std::string> dateTime;  // "YYYY:MM:DD HH:MM:SS"
    std::optional<std::string> subSec;    // "37"
    std::optional<std::string> offset;    // "+08:00"
    std::optional<double> lat, lng, alt;  // GPS tags
    bool bigEndian = false;
    size_t padding = 0;  // bytes of an unknown tag's value, to make the segment larger
};

namespace detail {

struct Tiff {
    bool be;
    std::string u16(uint32_t v) const {
        std::string s(2, '\0');
        s[be ? 0 : 1] = static_cast<char>(v >> 8);
        s[be ? 1 : 0] = static_cast<char>(v);
        return s;
    }
    std::string u32(uint32_t v) const {
        std::string s(4, '\0');
        for (int i = 0; i < 4; ++i) s[be ? 3 - i : i] = static_cast<char>(v >> (8 * i));
        return s;
    }
};

struct Entry {
    uint16_t tag, type;
    uint32_t count;
    std::string value;  // in the file's byte order
};

inline size_t ifdSize(const std::vector<Entry>& entries) {
    size_t n = 2 + 12 * entries.size() + 4;
    for (const Entry& e : entries)
        if (e.value.size() > 4) n += e.value.size() + (e.value.size() & 1);
    return n;
}

inline std::string ifdBytes(const Tiff& t, std::vector<Entry> entries, uint32_t start) {
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    std::string table = t.u16(static_cast<uint32_t>(entries.size())), data;
    uint32_t dataAt = start + static_cast<uint32_t>(2 + 12 * entries.size() + 4);
    for (const Entry& e : entries) {
        table += t.u16(e.tag) + t.u16(e.type) + t.u32(e.count);
        if (e.value.size() <= 4) {
            table += e.value + std::string(4 - e.value.size(), '\0');
        } else {
            table += t.u32(dataAt + static_cast<uint32_t>(data.size()));
            data += e.value;
            if (e.value.size() & 1) data += '\0';
        }
    }
    return table + t.u32(0) + data;
}

inline Entry ascii(uint16_t tag, const std::string& s) { return {tag, 2, static_cast<uint32_t>(s.size() + 1), s + '\0'}; }

inline std::string rationals(const Tiff& t, std::initializer_list<double> values, uint32_t den) {
    std::string s;
    for (const double v : values) s += t.u32(static_cast<uint32_t>(std::llround(v * den))) + t.u32(den);
    return s;
}

inline std::string dms(const Tiff& t, double deg) {
    deg = std::abs(deg);
    const double d = std::floor(deg), m = std::floor((deg - d) * 60), s = ((deg - d) * 60 - m) * 60;
    return rationals(t, {d}, 1) + rationals(t, {m}, 1) + rationals(t, {s}, 10000);
}

}  // namespace detail

// The APP1 payload: "Exif\0\0" and a TIFF structure with IFD0, the Exif IFD and (when the
// photo has GPS tags) the GPS IFD.
inline std::string exifPayload(const ExifTimes& x) {
    using namespace detail;
    const Tiff t{x.bigEndian};
    std::vector<Entry> exif;
    if (x.dateTime) exif.push_back(ascii(0x9003, *x.dateTime));
    if (x.subSec) exif.push_back(ascii(0x9291, *x.subSec));
    if (x.offset) exif.push_back(ascii(0x9011, *x.offset));
    if (x.padding) exif.push_back({0xA4FF, 7, static_cast<uint32_t>(x.padding), std::string(x.padding, 'x')});
    std::vector<Entry> gps;
    if (x.lat && x.lng) {
        gps.push_back({0x0000, 1, 4, std::string("\2\3\0\0", 4)});
        gps.push_back(ascii(0x0001, *x.lat < 0 ? "S" : "N"));
        gps.push_back({0x0002, 5, 3, dms(t, *x.lat)});
        gps.push_back(ascii(0x0003, *x.lng < 0 ? "W" : "E"));
        gps.push_back({0x0004, 5, 3, dms(t, *x.lng)});
        if (x.alt) {
            gps.push_back({0x0005, 1, 1, std::string(1, *x.alt < 0 ? '\1' : '\0')});
            gps.push_back({0x0006, 5, 1, rationals(t, {std::abs(*x.alt)}, 100)});
        }
    }
    std::vector<Entry> ifd0{ascii(0x010F, "Morvane synthetic"), {0x8769, 4, 1, t.u32(0)}};
    if (!gps.empty()) ifd0.push_back({0x8825, 4, 1, t.u32(0)});
    const uint32_t exifAt = static_cast<uint32_t>(8 + ifdSize(ifd0));
    const uint32_t gpsAt = exifAt + static_cast<uint32_t>(ifdSize(exif));
    ifd0[1].value = t.u32(exifAt);
    if (!gps.empty()) ifd0[2].value = t.u32(gpsAt);
    std::string tiff = std::string(x.bigEndian ? "MM" : "II") + t.u16(42) + t.u32(8);
    tiff += ifdBytes(t, ifd0, 8) + ifdBytes(t, exif, exifAt);
    if (!gps.empty()) tiff += ifdBytes(t, gps, gpsAt);
    return std::string("Exif\0\0", 6) + tiff;
}

// A whole JPEG file: SOI, the APP1 segment (when given), the tiny image; then, when asked,
// bytes after EOI to give the file a camera photo's size (readers stop at EOI).
inline std::string jpegWithExif(const std::optional<ExifTimes>& x, size_t fileSize = 0) {
    std::string f = "\xFF\xD8";
    if (x) {
        const std::string payload = exifPayload(*x);
        const size_t len = payload.size() + 2;
        f += "\xFF\xE1";
        f += static_cast<char>(len >> 8);
        f += static_cast<char>(len & 0xFF);
        f += payload;
    }
    f += tinyJpegBody();
    if (f.size() < fileSize) f.resize(fileSize, '\0');
    return f;
}

// One flight's story.
struct Scenario {
    std::string name;
    uint32_t seed = 1;
    int triggers = 400;
    double interval = 2.0;      // seconds between triggers along a leg
    int legLength = 25;         // triggers per leg; 0: one straight leg, no turns
    double turnSeconds = 15;    // the pause of a turn
    double intervalJitter = 0.02;  // seconds, uniform ±
    int missed = 0;             // triggers whose camera did not fire (inside the flight)
    bool missFirst = false, missLast = false;
    int missedRun = 0;          // a run of this many missed triggers in the middle of the flight
    int duplicates = 0;         // trigger lines logged twice, 1-150 ms apart (the photo has the first)
    int bursts = 0;             // bursts of 3-8 extra photos inside one interval
    bool weekRollover = false;  // the flight crosses the end of a GPS week
    int ground = 0;             // photos before take-off (no trigger while disarmed)
    int extra = 0;              // photos with no trigger, during the flight
    double driftPpm = 0;
    double clockErrorSeconds = 7.3;  // the camera clock minus true local time at the first trigger
    int zoneHours = 0;          // the camera's clock set to local time
    bool offsetTag = false;     // OffsetTimeOriginal written
    bool neverSet = false;      // the clock starts at 2000-01-01 00:00:00 when powered on
    bool subSec = true;         // SubSecTimeOriginal written (two digits)
    bool bigEndian = false;
    bool severalCameras = false;  // the several-cameras CAM format, a second instance
    bool gpsTags = false;
    // GPA messages beside the GPS messages: the first receiver's HAcc and VAcc at each GPS
    // fix, a second receiver's (GPA2, or GPA with I = 1), and a later one of the first
    // receiver, further from the trigger, that must not be taken.
    bool accuracies = true;
    double latencyMin = 0.05, latencyMax = 0.30;  // trigger to shutter
    size_t padding = 0;         // bytes of an unknown EXIF tag in each photo (a camera's tags)
    size_t photoSize = 0;       // each photo padded after EOI to this size (0: as small as it is)
};

struct Photo {
    std::string name;
    std::string jpeg;
    int64_t line = 0;  // the kept line (1-based) of its trigger, 0 for none
    double hAcc = 0, vAcc = 0;  // the first receiver's accuracy nearest to its trigger, 0 for none
    int64_t shutterUtcUs = 0;   // the true UTC instant of its shot (what a PPK receiver marks)
};

struct Flight {
    std::string log;        // the whole text log, CR LF
    std::string keptLines;  // the CAM lines as the fast read keeps them, CR LF
    std::vector<std::string> fmtLines;
    std::vector<Photo> photos;  // in name order, which is the camera's shooting order
    int camera = 0;         // the instance that the photos belong to (0: no instance column)
    // The offsets one interval either side of the truth hold as many pairs, as tightly, on
    // noise-free times (shots at a constant latency, no truncation): times cannot decide.
    bool tie = false;
};

// On noise-free times (each shot a constant latency after its trigger, exact times), whether a
// candidate one interval away holds as many pairs as the truth with residuals as tight:
// pairing photo k with trigger k + s (s = ±1) under the clock shifted by s intervals. A pair
// holds within half the shortest interval; the residuals must not spread beyond a millisecond
// (the log's own rounding).
inline bool noiseFreeTie(const std::vector<int64_t>& triggerUs, const std::vector<char>& hasPhoto) {
    const size_t n = triggerUs.size();
    if (n < 2) return false;
    std::vector<int64_t> gaps;
    for (size_t k = 1; k < n; ++k) gaps.push_back(triggerUs[k] - triggerUs[k - 1]);
    std::vector<int64_t> sorted = gaps;
    std::sort(sorted.begin(), sorted.end());
    const int64_t interval = sorted[sorted.size() / 2], half = sorted.front() / 2;
    int64_t truth = 0;
    for (const char h : hasPhoto) truth += h ? 1 : 0;
    for (const int s : {-1, 1}) {
        std::vector<int64_t> r;
        for (size_t k = 0; k < n; ++k) {
            const int64_t to = static_cast<int64_t>(k) + s;
            if (!hasPhoto[k] || to < 0 || to >= static_cast<int64_t>(n)) continue;
            const int64_t d = triggerUs[k] - triggerUs[static_cast<size_t>(to)] + s * interval;
            if (std::abs(d) <= half) r.push_back(d);
        }
        if (static_cast<int64_t>(r.size()) != truth || r.empty()) continue;
        double mean = 0, var = 0;
        for (const int64_t d : r) mean += static_cast<double>(d) / static_cast<double>(r.size());
        for (const int64_t d : r) var += (static_cast<double>(d) - mean) * (static_cast<double>(d) - mean) / static_cast<double>(r.size());
        if (std::sqrt(var) <= 1000) return true;
    }
    return false;
}

inline Flight makeFlight(const Scenario& s) {
    std::mt19937_64 rng(s.seed);
    const auto uniform = [&](double a, double b) { return std::uniform_real_distribution<double>(a, b)(rng); };
    Flight f;
    f.camera = s.severalCameras ? 1 : 0;

    // Trigger times in GPS milliseconds from the start of week 2300 (2024-02-04), day two of
    // the week; a flight across the week's end starts a minute before it.
    const int64_t week = 2300, weekMs = 604'800'000;
    std::vector<int64_t> ms;
    double t = (s.weekRollover ? weekMs - 60'000.0 : 200'000'000.0) + uniform(0, 1000);
    for (int k = 0; k < s.triggers; ++k) {
        ms.push_back(static_cast<int64_t>(std::llround(t)));
        t += 1000.0 * (s.interval + uniform(-s.intervalJitter, s.intervalJitter));
        if (s.legLength > 0 && (k + 1) % s.legLength == 0) t += 1000.0 * s.turnSeconds;
    }
    std::set<int> missed;
    if (s.missFirst) missed.insert(0);
    if (s.missLast) missed.insert(s.triggers - 1);
    if (s.missedRun > 0 && s.triggers > s.missedRun + 2) {
        const int from = 1 + static_cast<int>(uniform(0, s.triggers - s.missedRun - 2));
        for (int k = from; k < from + s.missedRun; ++k) missed.insert(k);
    }
    const size_t wanted = missed.size() + static_cast<size_t>(s.missed);
    while (missed.size() < wanted && s.triggers > 2) missed.insert(static_cast<int>(uniform(1, s.triggers - 1)));
    std::set<int> duplicated;
    while (static_cast<int>(duplicated.size()) < std::min(s.duplicates, s.triggers)) duplicated.insert(static_cast<int>(uniform(0, s.triggers)));
    {
        std::vector<int64_t> us;
        std::vector<char> has;
        for (int k = 0; k < s.triggers; ++k) us.push_back(ms[static_cast<size_t>(k)] * 1000), has.push_back(!missed.contains(k));
        f.tie = noiseFreeTie(us, has);
    }

    f.fmtLines = {"FMT, 128, 89, FMT, BBnNZ, Type,Length,Name,Format,Columns",
                  "FMT, 130, 45, GPS, QBIHBcLLefffB, TimeUS,Status,GMS,GWk,NSats,HDop,Lat,Lng,Alt,Spd,GCrs,VZ,U"};
    f.fmtLines.push_back(s.severalCameras
                             ? "FMT, 136, 46, CAM, QBHIHLLeeeccC, TimeUS,I,Img,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,R,P,Y"
                             : "FMT, 136, 43, CAM, QIHLLeeeccC, TimeUS,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,Roll,Pitch,Yaw");
    if (s.accuracies) {
        if (s.severalCameras) {
            f.fmtLines.push_back("FMT, 137, 31, GPA, QBCCCCfBIH, TimeUS,I,VDop,HAcc,VAcc,SAcc,YAcc,VV,SMS,Delta");
        } else {
            f.fmtLines.push_back("FMT, 137, 26, GPA, QCCCCBIH, TimeUS,VDop,HAcc,VAcc,SAcc,VV,SMS,Delta");
            f.fmtLines.push_back("FMT, 138, 26, GPA2, QCCCCBIH, TimeUS,VDop,HAcc,VAcc,SAcc,VV,SMS,Delta");
        }
    }
    for (const std::string& l : f.fmtLines) f.log += l + "\r\n";
    f.log += "PARM, 31012345, CAM_DURATION, 10\r\n";

    // UTC of GPS milliseconds from the start of week 2300 (GPS − UTC = 18 s since 2017).
    const auto utcUs = [&](int64_t m) {
        using namespace std::chrono;
        const sys_days epoch = year{1980} / January / 6;
        return (epoch + weeks{week}).time_since_epoch() / microseconds{1} + m * 1000 - 18'000'000;
    };
    // The week and the time into it that a line carries.
    const auto weekOf = [&](int64_t m) { return week + m / weekMs; };
    const auto gpsMsOf = [&](int64_t m) { return m % weekMs; };
    const int64_t t0 = utcUs(ms.front());
    double lat = 30.3484544, lng = 100.004582;
    struct Shot {
        int64_t utc;   // the true UTC instant of the shutter
        int64_t line;  // 0 for none
        double hAcc = 0, vAcc = 0;
    };
    std::vector<Shot> shots;
    int64_t kept = 0;
    int img = 0;
    for (int k = 0; k < s.triggers; ++k) {
        const int64_t timeUs = 60'000'000 + (ms[static_cast<size_t>(k)] - ms.front()) * 1000;
        const int leg = s.legLength > 0 ? k / s.legLength : 0;
        lat += (leg % 2 ? -1 : 1) * 0.00003;
        lng += 0.0000001 * k;
        const double alt = 572.21 + uniform(-0.5, 0.5), rel = alt - 371.45, gpsAlt = alt - 0.57;
        const double roll = uniform(-4, 4), pitch = uniform(-4, 4), yaw = leg % 2 ? 92.1 : 272.36;
        char line[256];
        const int64_t m = ms[static_cast<size_t>(k)];
        ++kept;
        const auto camLine = [&](int64_t us, int64_t at) {
            if (s.severalCameras)
                std::snprintf(line, sizeof line, "CAM, %lld, 1, %d, %lld, %lld, %.7f, %.7f, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f",
                              static_cast<long long>(us), img, static_cast<long long>(gpsMsOf(at)),
                              static_cast<long long>(weekOf(at)), lat, lng, alt, rel, gpsAlt, roll, pitch, yaw);
            else
                std::snprintf(line, sizeof line, "CAM, %lld, %lld, %lld, %.7f, %.7f, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f",
                              static_cast<long long>(us), static_cast<long long>(gpsMsOf(at)),
                              static_cast<long long>(weekOf(at)), lat, lng, alt, rel, gpsAlt, roll, pitch, yaw);
            return std::string(line) + "\r\n";
        };
        ++img;
        f.log += "GPS, " + std::to_string(timeUs - 120000) + ", 3, " + std::to_string(gpsMsOf(m - 120)) + ", " +
                 std::to_string(weekOf(m - 120)) + ", 14, 0.72, 30.3484, 100.0045, 572.1, 8.1, 272.3, -0.1, 1\r\n";
        // Values from k alone: the scenarios' random draws stay as they were.
        const double hAcc = 0.50 + 0.01 * (k % 40), vAcc = 0.90 + 0.02 * (k % 30);
        if (s.accuracies) {
            const auto gpa = [&](const char* name, int64_t at, int instance, double h, double v) {
                char g[160];
                if (s.severalCameras)
                    std::snprintf(g, sizeof g, "GPA, %lld, %d, 0.92, %.2f, %.2f, 0.31, 0.5, 1, %lld, 200\r\n",
                                  static_cast<long long>(at), instance, h, v, static_cast<long long>(at / 1000));
                else
                    std::snprintf(g, sizeof g, "%s, %lld, 0.92, %.2f, %.2f, 0.31, 1, %lld, 200\r\n", name,
                                  static_cast<long long>(at), h, v, static_cast<long long>(at / 1000));
                f.log += g;
            };
            gpa("GPA", timeUs - 120000, 0, hAcc, vAcc);
            gpa("GPA2", timeUs - 120000, 1, 2.5, 4.0);
        }
        const std::string first = camLine(timeUs, m);
        f.log += first;
        f.keptLines += first;
        if (s.accuracies) {
            char g[160];
            std::snprintf(g, sizeof g, s.severalCameras ? "GPA, %lld, 0, 0.92, 9.99, 9.99, 0.31, 0.5, 1, %lld, 200\r\n"
                                                        : "GPA, %lld, 0.92, 9.99, 9.99, 0.31, 1, %lld, 200\r\n",
                          static_cast<long long>(timeUs + 450000), static_cast<long long>((timeUs + 450000) / 1000));
            f.log += g;
        }
        if (!missed.contains(k))
            shots.push_back({utcUs(m) + static_cast<int64_t>(uniform(s.latencyMin, s.latencyMax) * 1e6), kept,
                             s.accuracies ? hAcc : 0, s.accuracies ? vAcc : 0});
        if (duplicated.contains(k)) {
            // The same event logged again a moment later: no photo of its own.
            const int64_t gap = 1 + static_cast<int64_t>(uniform(0, 150));
            const std::string again = camLine(timeUs + gap * 1000, m + gap);
            f.log += again;
            f.keptLines += again;
            ++kept;
        }
        // The second camera fires at every third trigger, a little later.
        if (s.severalCameras && k % 3 == 0) {
            std::snprintf(line, sizeof line, "CAM, %lld, 2, %d, %lld, %lld, %.7f, %.7f, %.2f, %.2f, %.2f, %.2f, %.2f, %.2f",
                          static_cast<long long>(timeUs + 20000), k / 3 + 1,
                          static_cast<long long>(gpsMsOf(m + 20)), static_cast<long long>(weekOf(m + 20)), lat, lng, alt,
                          rel, gpsAlt, roll, pitch, yaw);
            f.log += std::string(line) + "\r\n";
            f.keptLines += std::string(line) + "\r\n";
            ++kept;
        }
    }
    for (int g = 0; g < s.ground; ++g) shots.push_back({t0 - static_cast<int64_t>((90 - 7.0 * g + uniform(0, 2)) * 1e6), 0});
    // An extra photo beside a missed trigger could as well be that trigger's photo: the truth
    // would be a guess, so extras stand between two triggers that both have their photo.
    const auto besideShots = [&] {
        for (int tries = 0;; ++tries) {
            const size_t k = static_cast<size_t>(uniform(1, s.triggers - 2));
            if (tries > 100 || (!missed.contains(static_cast<int>(k)) && !missed.contains(static_cast<int>(k) + 1))) return k;
        }
    };
    for (int e = 0; e < s.extra; ++e) {
        const size_t k = besideShots();
        // Half way to the next trigger, give or take a tenth of the interval.
        const int64_t at = utcUs(ms[k]) + static_cast<int64_t>((ms[k + 1] - ms[k]) * 1000 * uniform(0.4, 0.6));
        shots.push_back({at, 0});
    }
    for (int b = 0; b < s.bursts && s.triggers > 3; ++b) {
        // A burst in the middle of an interval, clear of the shutter's latency on either side.
        const size_t k = besideShots();
        const int count = 3 + static_cast<int>(uniform(0, 6));
        const double span = static_cast<double>(ms[k + 1] - ms[k]) * 1000;
        for (int e = 0; e < count; ++e) shots.push_back({utcUs(ms[k]) + static_cast<int64_t>(span * uniform(0.45, 0.75)), 0});
    }
    std::sort(shots.begin(), shots.end(), [](const Shot& a, const Shot& b) { return a.utc < b.utc; });

    // The camera's clock: local time of its zone, off by an error, drifting; or, never set,
    // counting from 2000-01-01 since it was powered on ten minutes before the first trigger.
    const int64_t y2000 = 946'684'800'000'000;
    int n = 0;
    for (const Shot& shot : shots) {
        const double since = static_cast<double>(shot.utc - t0);
        int64_t clock = s.neverSet ? y2000 + 600'000'000 + shot.utc - t0
                                   : shot.utc + static_cast<int64_t>(s.zoneHours) * 3'600'000'000 +
                                         static_cast<int64_t>(s.clockErrorSeconds * 1e6);
        clock += static_cast<int64_t>(since * s.driftPpm * 1e-6);
        const int64_t secs = clock / 1'000'000 - (clock % 1'000'000 < 0 ? 1 : 0);
        const int64_t centis = (clock - secs * 1'000'000) / 10'000;
        using namespace std::chrono;
        const sys_seconds st{seconds{secs}};
        const sys_days day = floor<days>(st);
        const year_month_day ymd{day};
        const hh_mm_ss hms{st - day};
        char when[32], sub[16];
        std::snprintf(when, sizeof when, "%04d:%02u:%02u %02d:%02d:%02d", static_cast<int>(ymd.year()),
                      static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()), static_cast<int>(hms.hours().count()),
                      static_cast<int>(hms.minutes().count()), static_cast<int>(hms.seconds().count()));
        std::snprintf(sub, sizeof sub, "%02d", static_cast<int>(centis));
        ExifTimes x;
        x.dateTime = when;
        if (s.subSec) x.subSec = sub;
        if (s.offsetTag) {
            char z[16];
            std::snprintf(z, sizeof z, "%c%02d:00", s.zoneHours < 0 ? '-' : '+', std::abs(s.zoneHours));
            x.offset = z;
        }
        if (s.gpsTags) x.lat = lat, x.lng = lng, x.alt = 570.0;
        x.bigEndian = s.bigEndian;
        x.padding = s.padding;
        char name[32];
        std::snprintf(name, sizeof name, "DSC%05d.JPG", ++n);
        f.photos.push_back({name, jpegWithExif(x, s.photoSize), shot.line, shot.hAcc, shot.vAcc, shot.utc});
    }
    return f;
}

// The scenarios that the check must get right, one per fault of a real flight and their
// combinations. "ambiguous-*" are the fixed-interval flights that times cannot decide.
inline std::vector<Scenario> standardScenarios() {
    std::vector<Scenario> v;
    const auto add = [&](std::string name, auto change) {
        Scenario s;
        s.name = std::move(name);
        s.seed = static_cast<uint32_t>(v.size() + 11);
        change(s);
        v.push_back(s);
    };
    const auto faults = [](Scenario& s) { s.missed = 5, s.ground = 3, s.extra = 2; };
    add("clean", [](Scenario&) {});
    add("missed-triggers", [](Scenario& s) { s.missed = 5; });
    add("ground-shots", [](Scenario& s) { s.ground = 3; });
    add("extra-photos", [](Scenario& s) { s.extra = 2; });
    add("all-faults", faults);
    add("last-trigger-missed", [&](Scenario& s) { faults(s), s.missLast = true; });
    add("drift-plus-1000ppm", [&](Scenario& s) { faults(s), s.driftPpm = 1000; });
    add("drift-minus-1000ppm", [&](Scenario& s) { faults(s), s.driftPpm = -1000; });
    add("zone-plus-8h-tagged", [&](Scenario& s) { faults(s), s.zoneHours = 8, s.offsetTag = true; });
    add("zone-minus-5h-untagged", [&](Scenario& s) { faults(s), s.zoneHours = -5; });
    add("clock-never-set", [&](Scenario& s) { faults(s), s.neverSet = true; });
    add("no-subsec", [&](Scenario& s) { faults(s), s.subSec = false; });
    add("no-subsec-drift-300ppm", [&](Scenario& s) { faults(s), s.subSec = false, s.driftPpm = 300; });
    add("big-endian", [&](Scenario& s) { faults(s), s.bigEndian = true, s.gpsTags = true; });
    add("several-cameras", [&](Scenario& s) { faults(s), s.severalCameras = true; });
    add("long-flight-3000", [&](Scenario& s) { faults(s), s.triggers = 3000, s.driftPpm = 50; });
    const auto fixed = [](Scenario& s) { s.legLength = 0, s.intervalJitter = 0, s.triggers = 200; };
    add("ambiguous-first-missed", [&](Scenario& s) { fixed(s), s.missFirst = true; });
    add("ambiguous-last-missed", [&](Scenario& s) { fixed(s), s.missLast = true; });
    return v;
}

// The kinds of flight that the check meets, each drawn afresh from a seed: the tests take
// some seeds, the before/after table (bench/check_table) others. A kind named "clean-*" has
// no fault at all: every photo has its trigger and the check must pass it.
inline const std::vector<std::string>& flightKinds() {
    static const std::vector<std::string> kinds = {
        "clean-short-3-10", "clean-one-leg", "clean-two-legs", "clean-timer-straight", "clean-timer-turns",
        "clean-whole-second-1s", "clean-whole-second-0.7s", "clean-whole-second-0.5s", "timer-straight-gap",
        "timer-turns-gaps", "timer-straight-end-missed", "distance-one-leg-end-missed", "interval-0.5s",
        "interval-0.7s", "interval-1s", "interval-2s", "interval-4s", "drift-300ppm", "drift-1000ppm",
        "long-drift-700", "bursts", "missed-runs", "duplicated-lines", "clock-hours-off", "clock-years-off",
        "clock-never-set", "week-rollover", "several-cameras"};
    return kinds;
}

inline Scenario flightOfKind(const std::string& kind, uint32_t seed) {
    std::mt19937 pick(seed * 7919u + static_cast<uint32_t>(std::hash<std::string>{}(kind)));
    const auto between = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(pick); };
    Scenario s;
    s.name = kind;
    s.seed = seed;
    s.triggers = between(150, 260);
    s.legLength = between(15, 30);
    s.subSec = between(0, 1) == 1;
    const auto interval = [&](double seconds) {
        s.interval = seconds;
        s.intervalJitter = 0.01 * seconds;
        // A camera that fires every half second takes its shot sooner after the trigger.
        s.latencyMax = std::min(0.30, 0.05 + 0.25 * seconds);
    };
    const auto faults = [&] { s.missed = between(0, 5), s.ground = between(0, 3), s.extra = between(0, 3); };
    const auto timer = [&] { s.intervalJitter = 0; };
    const auto either = [&] { (between(0, 1) ? s.missFirst : s.missLast) = true; };
    if (kind == "clean-short-3-10") s.triggers = between(3, 10), s.legLength = between(0, 1) ? 0 : 4;
    else if (kind == "clean-one-leg") s.legLength = 0;
    else if (kind == "clean-two-legs") s.legLength = s.triggers / 2 + 1, s.triggers = s.legLength * 2;
    else if (kind == "clean-timer-straight") timer(), s.legLength = 0;
    else if (kind == "clean-timer-turns") timer();
    else if (kind == "clean-whole-second-1s") interval(1), s.subSec = false;
    else if (kind == "clean-whole-second-0.7s") interval(0.7), s.subSec = false;
    else if (kind == "clean-whole-second-0.5s") interval(0.5), s.subSec = false;
    else if (kind == "timer-straight-gap") timer(), s.legLength = 0, s.missed = between(1, 4);
    else if (kind == "timer-turns-gaps") timer(), s.missed = between(1, 4), either();
    else if (kind == "timer-straight-end-missed") timer(), s.legLength = 0, either(), s.missed = between(0, 3);
    else if (kind == "distance-one-leg-end-missed")
        // Distance triggering: the interval follows the ground speed, up to 7.5 % either way.
        s.legLength = 0, s.intervalJitter = 0.15, s.subSec = true, either(), s.triggers = between(200, 320);
    else if (kind == "interval-0.5s") interval(0.5), faults();
    else if (kind == "interval-0.7s") interval(0.7), faults();
    else if (kind == "interval-1s") interval(1), faults();
    else if (kind == "interval-2s") interval(2), faults();
    else if (kind == "interval-4s") interval(4), faults(), s.turnSeconds = 25;
    else if (kind == "drift-300ppm") s.driftPpm = between(0, 1) ? 300 : -300, s.triggers = between(400, 1200), faults();
    else if (kind == "drift-1000ppm") s.driftPpm = between(0, 1) ? 1000 : -1000, s.triggers = between(400, 1200), faults();
    else if (kind == "long-drift-700")
        s.driftPpm = between(0, 1) ? 1000 : -1000, s.triggers = 700, s.legLength = between(0, 1) ? 0 : 35, faults();
    else if (kind == "bursts") s.bursts = between(1, 3), faults();
    else if (kind == "missed-runs") s.missedRun = between(5, 30), faults();
    else if (kind == "duplicated-lines") s.duplicates = between(1, 4), faults();
    else if (kind == "clock-hours-off") s.zoneHours = between(-11, 12), s.offsetTag = between(0, 1), s.clockErrorSeconds = between(-900, 900) / 7.0, faults();
    else if (kind == "clock-years-off") s.clockErrorSeconds = (between(0, 1) ? 1 : -1) * between(1, 6) * 31'557'600.0 + between(0, 86'400), faults();
    else if (kind == "clock-never-set") s.neverSet = true, faults();
    else if (kind == "week-rollover") s.weekRollover = true, faults();
    else if (kind == "several-cameras") s.severalCameras = true, faults();
    return s;
}

// The truth as text: one line per photo, "NAME LINE" (LINE 0 when the photo has no trigger).
inline std::string truthText(const Flight& f) {
    std::string t;
    for (const Photo& p : f.photos) t += p.name + " " + std::to_string(p.line) + "\n";
    return t;
}

// Writes flight.log, the photos and truth.txt into folder (which must exist).
inline void writeFlight(const Flight& f, const std::string& folder) {
    const auto put = [&](const std::string& name, const std::string& bytes) {
        std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
    };
    put("flight.log", f.log);
    for (const Photo& p : f.photos) put(p.name, p.jpeg);
    put("truth.txt", truthText(f));
}

}  // namespace morvane::synth
