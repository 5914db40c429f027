// The vector kernels count long runs of lines without a candidate in bulk, in groups of
// blocks that stop short of the line limit. Long log-like texts, with candidates rare or
// none and limits around the group sizes, must give what the byte-by-byte kernel gives,
// step after step.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/flightlog/line_kernel.h"

namespace morvane {
namespace {

std::string logLike(std::mt19937& rng, size_t size, int candidateEvery) {
    static const char* const kLines[] = {"GPS, 1, 2, 3", "IMU, 0.1, 0.2", "CTUN, 5", "CMD, 7", "ATT,,",
                                         "MSG, CAMERA", "", "x", "FTN, 4"};
    static const char* const kCandidates[] = {"CAM, 9", "\rCAM", "\x1A" "end", "CA\rM", "\r", "C", "FMT, 1", "F\rMT"};
    std::string s;
    while (s.size() < size) {
        if (candidateEvery > 0 && rng() % static_cast<unsigned>(candidateEvery) == 0)
            s += kCandidates[rng() % std::size(kCandidates)];
        else
            s += kLines[rng() % std::size(kLines)];
        s += rng() % 4 == 0 ? "\n" : "\r\n";
    }
    s.resize(size);
    return s;
}

struct Step {
    ptrdiff_t stop;
    uint64_t lineEnds;
    bool candidate;
    bool operator==(const Step&) const = default;
};

std::vector<Step> steps(LineKernel k, const std::string& s, size_t from, uint64_t limit, LineTargets targets) {
    std::vector<Step> out;
    const char* p = s.data() + from;
    const char* const end = s.data() + s.size();
    bool start = from == 0;
    while (p < end && out.size() < 100000) {
        const LineStep r = k(p, end, start, targets, limit);
        out.push_back({r.stop - s.data(), r.lineEnds, r.candidate});
        if (r.stop == end) break;
        // A candidate at the text's very first byte stops where it began.
        start = r.stop == s.data() ? from == 0 : r.stop[-1] == '\n';
        p = r.candidate ? r.stop + 1 : r.stop;
        if (r.candidate) start = false;
    }
    return out;
}

TEST(LineKernelLongRuns, EveryKernelStepsAsThePortableOne) {
    const auto kernels = lineKernels();
    std::mt19937 rng(20261222);
    const uint64_t limits[] = {1, 63, 64, 65, 127 * 64 - 1, 127 * 64 + 1, 10000, UINT64_MAX};
    for (int round = 0; round < 60; ++round) {
        const int candidateEvery = std::array{0, 50, 500, 5000}[static_cast<size_t>(round % 4)];
        const std::string s = logLike(rng, 20000 + rng() % 40000, candidateEvery);
        const size_t from = rng() % 3 == 0 ? 0 : rng() % 200;
        for (uint64_t limit : limits) {
            for (const bool fmt : {false, true}) {
                const LineTargets targets{"CAM", fmt};
                const std::vector<Step> want = steps(scanLineStartsPortable, s, from, limit, targets);
                for (const auto& k : kernels)
                    ASSERT_EQ(steps(k.run, s, from, limit, targets), want)
                        << k.name << " round " << round << " limit " << limit << " fmt " << fmt;
            }
        }
    }
}

}  // namespace
}  // namespace morvane
