// The flight check's two costs: reading the photo times, and matching them to the triggers.
//   check_bench read DIR        the times of every *.jpg in DIR, our way (APP1 only)
//   check_bench read-libexif DIR  the same with libexif's exif_data_new_from_file
//   check_bench bytes DIR       bytes read from the files by each way (/proc/self/io rchar)
//   check_bench match [N...]    matching N photos to N triggers (default 1000 2000 5000 10000)
//   check_bench match-spread [N...]  the same with a tenth of the photos spread over the year before
//   check_bench match-whole [N...]   the same with whole-second photo times (no SubSec)
#include <libexif/exif-data.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "core/check/clock_match.h"
#include "core/check/photo_exif.h"
#include "core/check/photo_folder.h"

namespace {

using namespace morvane::check;

int64_t bytesRead() {
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    return -1;
}

int readOurs(const std::string& dir) {
    int withTime = 0;
    for (const std::string& name : listPhotos(dir).photos) withTime += readPhotoExif(dir + "/" + name).time ? 1 : 0;
    return withTime;
}

int readLibexif(const std::string& dir) {
    int withTime = 0;
    for (const std::string& name : listPhotos(dir).photos) {
        ExifData* d = exif_data_new_from_file((dir + "/" + name).c_str());
        if (!d) continue;
        withTime += exif_content_get_entry(d->ifd[EXIF_IFD_EXIF], EXIF_TAG_DATE_TIME_ORIGINAL) ? 1 : 0;
        exif_data_unref(d);
    }
    return withTime;
}

double secondsOf(auto&& work) {
    const auto t0 = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// A survey flight of n triggers (legs of 25 at 2 s, turns of 15 s) and its photos: the
// camera clock 8 h 7 s off and 30 ppm fast, 3 ground shots, 5 missed triggers, 2 extra.
ClockMatchInput flightOf(int n, uint32_t seed, bool spread = false, bool whole = false) {
    std::mt19937_64 rng(seed);
    std::uniform_real_distribution<double> u(0, 1);
    ClockMatchInput in;
    double t = 1.7e15;
    for (int k = 0; k < n; ++k) {
        in.triggers.push_back(static_cast<int64_t>(t));
        t += 2e6 + (u(rng) - 0.5) * 4e4 + ((k + 1) % 25 == 0 ? 15e6 : 0);
    }
    const double off = 8 * 3600e6 + 7e6;
    for (int k = 0; k < n; ++k) {
        if (k % (n / 5 + 1) == 7) continue;
        const double shot = static_cast<double>(in.triggers[static_cast<size_t>(k)]) + 50e3 + u(rng) * 250e3;
        in.photos.push_back(static_cast<int64_t>(shot + off + (shot - 1.7e15) * 30e-6) / 10000 * 10000);
    }
    for (int g = 0; g < 3; ++g) in.photos.push_back(in.triggers.front() + static_cast<int64_t>(off) - (60 - 10 * g) * 1'000'000);
    for (int e = 0; e < 2; ++e) in.photos.push_back(in.triggers[static_cast<size_t>(n / 3 * (e + 1))] + static_cast<int64_t>(off) + 1'000'000);
    in.resolutionUs = 10'000;
    // A camera without SubSec: whole seconds.
    if (whole) {
        for (int64_t& p : in.photos) p = p / 1'000'000 * 1'000'000;
        in.resolutionUs = 1'000'000;
    }
    // Photos of other days in the same folder: the differences then span a year.
    if (spread)
        for (size_t j = 0; j < in.photos.size(); j += 10) in.photos[j] -= static_cast<int64_t>(u(rng) * 365 * 86400e6);
    return in;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc > 1 ? argv[1] : "";
    if ((what == "read" || what == "read-libexif" || what == "bytes") && argc == 3) {
        const std::string dir = argv[2];
        if (what == "read") std::printf("%d photos with a time\n", readOurs(dir));
        if (what == "read-libexif") std::printf("%d photos with a time\n", readLibexif(dir));
        if (what == "bytes") {
            const size_t files = listPhotos(dir).photos.size();
            int64_t before = bytesRead();
            const double ours = secondsOf([&] { readOurs(dir); });
            const int64_t oursBytes = bytesRead() - before;
            before = bytesRead();
            const double lib = secondsOf([&] { readLibexif(dir); });
            const int64_t libBytes = bytesRead() - before;
            std::printf("%zu files: APP1 only %lld bytes read (%.0f per file), %.3f s; exif_data_new_from_file %lld bytes "
                        "(%.0f per file), %.3f s\n",
                        files, static_cast<long long>(oursBytes), static_cast<double>(oursBytes) / static_cast<double>(files), ours,
                        static_cast<long long>(libBytes), static_cast<double>(libBytes) / static_cast<double>(files), lib);
        }
        return 0;
    }
    if (what == "match" || what == "match-spread" || what == "match-whole") {
        std::vector<int> sizes;
        for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
        if (sizes.empty()) sizes = {1000, 2000, 5000, 10000};
        for (const int n : sizes) {
            const ClockMatchInput in = flightOf(n, 7, what == "match-spread", what == "match-whole");
            std::vector<double> runs;
            int matched = 0;
            for (int r = 0; r < 5; ++r) runs.push_back(secondsOf([&] { matched = matchClocks(in).matched; }));
            std::sort(runs.begin(), runs.end());
            std::printf("%6zu photos x %6zu triggers (%5.1f M differences): median %.3f s, %d pairs\n", in.photos.size(),
                        in.triggers.size(), static_cast<double>(in.photos.size()) * static_cast<double>(in.triggers.size()) / 1e6,
                        runs[2], matched);
        }
        return 0;
    }
    std::fputs("usage: check_bench read|read-libexif|bytes DIR | match|match-spread|match-whole [N...]\n", stderr);
    return 2;
}
