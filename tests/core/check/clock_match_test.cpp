// The matching of whole-second photo times to trigger times, on small flights made by hand
// where an earlier method went wrong: a clean flight at a one-second interval whose fit of
// the clock stopped short of the readings and slipped a run of pairs by one, and an extra photo
// and a missed trigger hidden in the same readings as a pair (a photo or two on the wrong
// trigger, said to be sure). Never a wrong pair said to be sure; a clean flight all paired.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/check/clock_match.h"

namespace morvane::check {
namespace {

constexpr int64_t kT0 = 1'700'000'000'000'000;  // UTC of the first trigger, µs
constexpr int64_t kSecond = 1'000'000;

struct Shot {
    int64_t utc;
    int trigger;  // its trigger's index, -1 for an extra photo
};

struct HandFlight {
    std::vector<int64_t> triggers;
    std::vector<Shot> shots;  // in shooting order
    int64_t clockOffset = 7'300'000;  // camera minus UTC

    ClockMatchInput input() const {
        ClockMatchInput in;
        in.triggers = triggers;
        for (const Shot& s : shots) {
            const int64_t camera = s.utc + clockOffset;
            in.photos.push_back(camera - camera % kSecond);  // no SubSec: the second only
        }
        in.resolutionUs = kSecond;
        return in;
    }
};

// A survey at `interval` µs in legs of 20 triggers with a 15 s turn between them (and a small
// steady wobble), a shot `latency(k)` after each trigger but those missed, and extra photos
// the given µs after the given triggers.
HandFlight timerFlight(int count, int64_t interval, const std::set<int>& missed, const std::vector<std::pair<int, int64_t>>& extras,
                       int64_t (*latency)(int)) {
    HandFlight f;
    for (int k = 0; k < count; ++k) f.triggers.push_back(kT0 + k * interval + (k / 20) * 15 * kSecond + (k % 3) * 2'000);
    for (int k = 0; k < count; ++k) {
        if (!missed.contains(k)) f.shots.push_back({f.triggers[static_cast<size_t>(k)] + latency(k), k});
        for (const auto& [after, at] : extras)
            if (after == k) f.shots.push_back({f.triggers[static_cast<size_t>(k)] + at, -1});
    }
    return f;
}

struct Tally {
    int right = 0, wrong = 0, uncertain = 0, lost = 0;
};

Tally tally(const HandFlight& f, const ClockMatch& m) {
    Tally t;
    for (size_t p = 0; p < f.shots.size(); ++p) {
        if (m.uncertainWith[p] >= 0 || m.uncertainTrigger[p] >= 0) {
            ++t.uncertain;
            continue;
        }
        const int got = m.triggerOfPhoto[p];
        (got == f.shots[p].trigger ? t.right : got < 0 ? t.lost : t.wrong) += 1;
    }
    return t;
}

int64_t steadyLatency(int k) { return 100'000 + (k * 37 % 11) * 5'000; }        // 0.10-0.15 s
int64_t spreadLatency(int k) { return 50'000 + (k * 7919 % 251) * 1'000; }     // 0.05-0.30 s

// A clean flight of 247 triggers at about one second (legs of 28 with 16 s turns), photos
// in whole seconds: the trigger intervals in ms, then each reading's step from the one before
// in seconds (0-9, then A for 10 on).
// The rounds' fit of the clock once stopped 0.2 s short of the band of offsets through every
// reading, and the last alignment slipped three pairs by one and lost a photo.
const int kOnceSlippedGapsMs[] = {
    998, 995, 994, 990, 997, 996, 1010, 998, 1001, 1008, 1000, 996, 1002, 995, 999, 1001, 990, 1009, 994, 1008,
    993, 1006, 1001, 1004, 996, 1006, 990, 15995, 991, 1007, 1010, 1007, 998, 1003, 1002, 996, 993, 1002, 1000, 1002,
    993, 1007, 999, 993, 994, 993, 1005, 995, 1006, 1007, 1010, 1001, 994, 1001, 998, 16004, 997, 1005, 1006, 993,
    1006, 997, 1003, 996, 1000, 1009, 1001, 994, 993, 1006, 998, 1002, 1003, 1002, 996, 996, 1003, 1003, 996, 991,
    1000, 998, 1007, 15996, 991, 993, 1004, 1007, 994, 999, 1002, 999, 1006, 997, 1008, 995, 991, 998, 1002, 1008,
    993, 997, 999, 997, 1009, 995, 1006, 1002, 1004, 1000, 996, 15993, 995, 996, 991, 992, 1000, 1000, 1004, 993,
    1003, 1010, 1004, 998, 1008, 997, 992, 1002, 996, 993, 1003, 1008, 995, 1006, 1005, 991, 1007, 1001, 993, 15994,
    993, 1001, 999, 1000, 1006, 991, 1001, 998, 1000, 1005, 993, 996, 1004, 1003, 1003, 997, 1004, 1000, 1003, 995,
    994, 1000, 999, 991, 998, 991, 996, 15994, 1007, 1001, 996, 990, 999, 1004, 1005, 993, 1007, 1002, 991, 990,
    990, 1002, 1008, 994, 999, 1002, 1003, 996, 1000, 1008, 992, 994, 1008, 996, 994, 16006, 994, 998, 1000, 1001,
    1002, 996, 992, 997, 995, 1002, 1007, 1000, 1003, 1009, 1010, 990, 1009, 995, 996, 1003, 992, 1001, 999, 1008,
    1005, 997, 1003, 16006, 1002, 994, 997, 1001, 1003, 1009, 1005, 991, 995, 1009, 991, 994, 1007, 991, 993, 1001,
    1003, 998, 1009, 1001, 1000, 1003};
const char kOnceSlippedSteps[] =
    "0111111111111111111111111111G111111111111111111111111111G111111111111111111111111111G111111111111111"
    "111111111111G111111111111111111111111111G111111111111111111111111111G111111111111110202111111111F202"
    "111111011121111111111111G1111111111111110121111";
constexpr int64_t kOnceSlippedFirstReading = 7262000;  // camera minus UTC of the first trigger

HandFlight onceSlipped() {
    HandFlight f;
    f.clockOffset = 0;
    // The first trigger where the first reading falls on a whole second of the camera.
    f.triggers.push_back(kT0 + kSecond - kOnceSlippedFirstReading % kSecond);
    for (const int g : kOnceSlippedGapsMs) f.triggers.push_back(f.triggers.back() + g * 1'000);
    int64_t reading = f.triggers.front() + kOnceSlippedFirstReading;
    for (size_t k = 0; kOnceSlippedSteps[k]; ++k) {
        const char c = kOnceSlippedSteps[k];
        reading += (c <= '9' ? c - '0' : c - 'A' + 10) * kSecond;
        f.shots.push_back({reading, static_cast<int>(k)});  // a whole second already
    }
    return f;
}

struct Case {
    const char* name;
    HandFlight flight;
    bool clean;  // every photo has its trigger: all must pair, none uncertain
};

std::vector<Case> cases() {
    return {
        {"CleanOneSecond", timerFlight(240, 992'000, {}, {}, spreadLatency), true},
        {"CleanOneSecondOnceSlipped", onceSlipped(), true},
        {"CleanHalfSecond", timerFlight(200, 496'000, {}, {}, steadyLatency), true},
        // Half-second timer: trigger 20 missed and an extra photo after trigger 21, all three
        // in one second, beside a missed trigger and an extra photo elsewhere in the flight.
        {"ExtraAndMissedInOneSecond",
         timerFlight(80, 496'000, {20, 45}, {{21, 150'000}, {60, 250'000}}, steadyLatency), false},
    };
}

class WholeSeconds : public ::testing::TestWithParam<Case> {};

TEST_P(WholeSeconds, NoSurePairIsWrongAndACleanFlightPairsAll) {
    const HandFlight& f = GetParam().flight;
    const ClockMatch m = matchClocks(f.input());
    ASSERT_TRUE(m.coarse);
    ASSERT_FALSE(m.ambiguous);
    const Tally t = tally(f, m);
    EXPECT_EQ(t.wrong, 0);
    if (GetParam().clean) {
        EXPECT_EQ(m.matched, static_cast<int>(f.shots.size()));
        EXPECT_EQ(t.uncertain, 0);
    } else {
        // Every photo but the extras paired, sure or uncertain: none lost to a slipped run.
        EXPECT_LE(t.lost, 1);
    }
}

INSTANTIATE_TEST_SUITE_P(HandFlights, WholeSeconds, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// With readings to the hundredth, an extra photo half an interval from a pair fits that
// pair's trigger far worse than the pairs fit theirs: the times decide, nothing is uncertain.
TEST(FineReadings, AnExtraPhotoHalfAnIntervalAwayLeavesThePairSure) {
    HandFlight f = timerFlight(60, 2'000'000, {}, {{30, 1'000'000}}, steadyLatency);
    ClockMatchInput in;
    in.triggers = f.triggers;
    for (const Shot& s : f.shots) {
        const int64_t camera = s.utc + f.clockOffset;
        in.photos.push_back(camera - camera % 10'000);
    }
    in.resolutionUs = 10'000;
    const ClockMatch m = matchClocks(in);
    const Tally t = tally(f, m);
    EXPECT_EQ(t.wrong, 0);
    EXPECT_EQ(t.uncertain, 0);
    EXPECT_EQ(m.matched, 60);
}

}  // namespace
}  // namespace morvane::check
