// The check of a PPK solution's events against the photos as the flight grows: reading the
// event file, reading the photos' times, and the check beyond both (the pairing, the track
// test, the report), each the median of five runs on a generated flight in a temporary folder.
//   ppk_bench [N...]   flights of N triggers (default 1000 5000 10000)
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/check/photo_exif.h"
#include "core/check/photo_folder.h"
#include "core/check/ppk_check.h"
#include "core/check/ppk_outputs.h"
#include "tests/support/ppk_events_synth.h"

namespace {

using namespace morvane;
using namespace morvane::check;

double median(auto&& work) {
    std::vector<double> runs;
    for (int r = 0; r < 5; ++r) {
        const auto t0 = std::chrono::steady_clock::now();
        work();
        runs.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(runs.begin(), runs.end());
    return runs[2];
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty()) sizes = {1000, 5000, 10000};
    for (const int n : sizes) {
        const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("morvane-ppk-bench-" + std::to_string(n));
        std::filesystem::create_directories(dir);
        synth::Scenario s;
        s.triggers = n, s.missed = 5, s.ground = 3, s.extra = 2;
        const synth::Flight f = synth::makeFlight(s);
        synth::writeFlight(f, dir.string());
        synth::EventScenario es;
        es.unmarked = 5, es.extra = 3, es.floats = n / 50, es.singles = n / 100;
        const std::string events = (dir / "events.pos").string();
        std::ofstream(events, std::ios::binary) << synth::makeEventFile(f, es, {}).text;

        PpkEventFile file;
        const double read = median([&] { file = readPpkEventFile(events); });
        const double photos = median([&] {
            for (const std::string& name : listPhotos(dir.string()).photos) (void)readPhotoExif((dir / name).string());
        });
        EventCheck c;
        EventCheckOptions o;
        o.photoDir = dir.string();
        const double check = median([&] {
            c = checkEvents(file, o);
            (void)eventReportText(c);
        });
        std::printf("%6zu photos x %6zu events: event file %.3f s, photo times %.3f s, check and report %.3f s "
                    "(%.3f s beyond the reading), %d pairs\n",
                    c.report.photos.size(), file.events.size(), read, photos, check, check - photos, c.report.matched);
        std::filesystem::remove_all(dir);
    }
    return 0;
}
