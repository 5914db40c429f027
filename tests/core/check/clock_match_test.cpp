// The matching of whole-second photo times to trigger times, on small flights made by hand
// where an earlier method went wrong: a clean flight at a one-second interval whose fit of
// the clock stopped short of the readings and slipped a run of pairs by one, and an extra photo
// and a missed trigger hidden in the same readings as a pair (a photo or two on the wrong
// trigger, said to be sure); a long run of missed triggers that set the whole flight 31
// intervals off. Never a wrong pair said to be sure; a clean flight all paired.
#include <gtest/gtest.h>

#include <cstdint>
#include <iterator>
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

// A survey of 227 triggers two seconds apart (legs with turns) whose camera missed a run of
// 15 triggers near the end, with shots on the ground, extra photos and missed triggers;
// photos in whole seconds: the trigger intervals in ms, each reading in seconds from the
// first, and each photo's trigger ('.' none, else its step in triggers from the one before).
// The quick ranking of clocks put the true one fifth, and only four were aligned: the whole
// flight was paired 31 intervals off.
const int kLongRunGapsMs[] = {
    2006, 1982, 1984, 1983, 2000, 2006, 1994, 1980, 2008, 1997, 2005, 1995, 1998, 2018, 1998, 1989, 2002, 2004, 1987, 2016,
    2013, 2004, 2014, 16992, 1992, 2010, 1991, 2004, 1997, 2011, 1989, 2000, 1991, 2005, 2003, 1983, 2015, 2004, 2004, 1992,
    1995, 2017, 1999, 1992, 1999, 1982, 2002, 17005, 1985, 1999, 1988, 1983, 1984, 2014, 1996, 1980, 2011, 1999, 2000, 1988,
    2008, 2013, 1997, 2009, 2004, 2013, 1985, 2002, 1986, 1985, 2001, 17016, 2007, 1988, 1990, 1987, 1999, 1983, 1992, 1993,
    2011, 2010, 1987, 2012, 2013, 1994, 2006, 2005, 2011, 1993, 1994, 2003, 1997, 2014, 2010, 17006, 2009, 1986, 1985, 1980,
    2006, 2003, 2004, 2015, 2011, 2002, 1995, 2005, 2012, 2017, 2004, 1984, 2012, 1998, 1993, 2019, 1986, 1987, 2001, 17003,
    2012, 1981, 1993, 1998, 1994, 2015, 2008, 1982, 1997, 2019, 1990, 1997, 1983, 1992, 2016, 1993, 2015, 2004, 1997, 1998,
    2008, 2005, 1985, 16993, 2018, 1996, 1993, 1989, 1997, 1981, 2001, 2017, 1986, 2002, 2019, 2006, 2010, 1989, 2014, 1981,
    2000, 1988, 1986, 2016, 2012, 2009, 1993, 17011, 2014, 2005, 2009, 1990, 1981, 2002, 2019, 2003, 1985, 1988, 2017, 2008,
    1993, 1994, 1993, 1994, 1982, 1992, 1982, 2015, 1996, 2018, 1983, 16994, 2018, 1989, 2009, 1987, 1981, 2008, 2015, 2010,
    2019, 1993, 1994, 1985, 1985, 2019, 1995, 1994, 1984, 1992, 2003, 1997, 2019, 1992, 1985, 17004, 2019, 2007, 1998, 1994,
    2002, 2004, 2007, 2002, 2016, 2000};
const int kLongRunReadings[] = {
    0, 91, 93, 95, 96, 99, 100, 103, 104, 106, 108, 111, 113, 114, 117, 118, 121, 123, 124, 126,
    128, 130, 132, 135, 137, 154, 156, 157, 160, 161, 164, 166, 168, 170, 171, 173, 176, 178, 180, 181,
    183, 185, 188, 190, 192, 193, 195, 197, 199, 217, 219, 221, 222, 224, 227, 229, 229, 231, 233, 234,
    236, 238, 240, 242, 244, 247, 248, 250, 252, 254, 256, 259, 260, 262, 279, 281, 283, 285, 287, 289,
    291, 293, 295, 298, 299, 301, 303, 306, 308, 309, 312, 313, 316, 316, 317, 319, 322, 324, 325, 334,
    343, 345, 346, 349, 350, 352, 354, 356, 359, 360, 362, 364, 367, 368, 370, 372, 374, 376, 379, 381,
    383, 385, 386, 388, 405, 407, 409, 412, 413, 416, 418, 420, 421, 423, 425, 427, 429, 432, 434, 436,
    438, 440, 442, 444, 445, 448, 450, 451, 468, 470, 472, 475, 476, 478, 480, 482, 485, 486, 488, 491,
    493, 494, 497, 499, 500, 502, 504, 506, 508, 511, 512, 514, 531, 534, 535, 538, 539, 541, 543, 545,
    547, 550, 551, 553, 555, 557, 560, 561, 609, 610, 612, 615, 617, 619, 620, 622, 624, 626, 628, 631,
    632, 634, 636, 638, 641, 658, 659, 661, 663, 665, 667, 669, 671, 673, 675, 677};
constexpr int64_t kLongRunFirstReading = -83585000;  // camera minus UTC of the first trigger
const char kLongRunTruth[] =
    ".1111111111111111111111111111111111111111111111111111111.111111111111111111111111111111111111.11111."
    "1111111111111111111111111111111111111111111111111111111111111111111111111111111111111111G11111111111"
    "1111111111111111";

HandFlight longRunMissed() {
    HandFlight f;
    f.clockOffset = 0;
    f.triggers.push_back(kT0 + kSecond - (kLongRunFirstReading % kSecond + kSecond) % kSecond);
    for (const int g : kLongRunGapsMs) f.triggers.push_back(f.triggers.back() + g * 1'000);
    int trigger = -1;
    for (size_t k = 0; k < std::size(kLongRunReadings); ++k) {
        const char c = kLongRunTruth[k];
        if (c != '.') trigger += c <= '9' ? c - '0' : c - 'A' + 10;
        f.shots.push_back({f.triggers.front() + kLongRunFirstReading + kLongRunReadings[k] * kSecond, c == '.' ? -1 : trigger});
    }
    return f;
}

struct Case {
    const char* name;
    HandFlight flight;
    bool clean;  // every photo has its trigger: all must pair, none uncertain
    bool coarse = true;
};

std::vector<Case> cases() {
    return {
        {"CleanOneSecond", timerFlight(240, 992'000, {}, {}, spreadLatency), true},
        {"CleanOneSecondOnceSlipped", onceSlipped(), true},
        {"LongRunOfMissedTriggers", longRunMissed(), false, false},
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
    ASSERT_EQ(m.coarse, GetParam().coarse);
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
