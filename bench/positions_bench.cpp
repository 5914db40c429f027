// What the conversions cost inside an export: N matched photos written as geo.txt with the
// log's own numbers (WGS 84 degrees, heights above sea level) and again in the flight's UTM
// zone with heights above the ellipsoid (EGM96 through PROJ), the PROJ context made anew
// for each export as the command line and the window do.
//   positions_bench N plain|converted   one export, for hyperfine (a whole process each)
//   positions_bench N                   both in one process: medians of 15 exports each
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "core/check/flight_check.h"
#include "core/flightlog/message_format.h"

namespace {

using namespace morvane;
using namespace morvane::check;

struct Flight {
    Survey survey;
    FlightReport report;
};

// N triggers of a survey at 30.35° N, 100.00° E, in legs of 100 photos 20 m apart.
Flight flightOf(int n) {
    Flight f;
    f.survey.LogFormats.define(
        *parseFmtLine("FMT, 136, 43, CAM, QIHLLeeeccC, TimeUS,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,Roll,Pitch,Yaw"));
    std::string lines;
    lines.reserve(static_cast<size_t>(n) * 110);
    for (int k = 0; k < n; ++k) {
        char line[160];
        std::snprintf(line, sizeof line, "CAM, %d, %d, 2300, %.7f, %.7f, %.2f, %.2f, %.2f, 0.50, -1.20, 272.36\r\n",
                      60000000 + k * 2000000, 200000000 + k * 2000, 30.35 + (k / 100) * 0.0005, 100.0 + (k % 100) * 0.0002,
                      572.21 + (k % 7) * 0.1, 200.76, 571.64);
        lines += line;
        TriggerRow t;
        t.line = k + 1;
        t.photo = k;
        f.report.triggers.push_back(t);
        PhotoRow p;
        char name[32];
        std::snprintf(name, sizeof name, "IMG_%05d.JPG", k + 1);
        p.name = name;
        p.trigger = k;
        f.report.photos.push_back(p);
    }
    f.survey.ReadLines = std::move(lines);
    f.report.matched = n;
    return f;
}

ExportOptions optionsOf(std::string_view mode) {
    ExportOptions o;
    if (mode == "converted") o.crs = "utm", o.height = HeightDatum::Ellipsoid;
    return o;
}

double millisOf(const Flight& f, const ExportOptions& o, size_t& bytes) {
    const auto t0 = std::chrono::steady_clock::now();
    bytes += exportPositions(f.survey, f.report, o).bytes.size();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fputs("usage: positions_bench N [plain|converted]\n", stderr);
        return 2;
    }
    const int n = std::atoi(argv[1]);
    const Flight f = flightOf(n);
    size_t bytes = 0;
    if (argc > 2) {
        millisOf(f, optionsOf(argv[2]), bytes);
        return bytes > 0 ? 0 : 1;
    }
    for (const char* mode : {"plain", "converted"}) {
        std::vector<double> t;
        for (int i = 0; i < 15; ++i) t.push_back(millisOf(f, optionsOf(mode), bytes));
        std::sort(t.begin(), t.end());
        std::printf("%d photos, %-9s export: median %.1f ms (min %.1f, max %.1f)\n", n, mode, t[7], t.front(), t.back());
    }
    return 0;
}
