// The flight check against the truth of synthetic flights: every pair right by time, and
// the pairing by order shown wrong on the same folders.
#include <gtest/gtest.h>

#include "core/check/clock_match.h"
#include "core/check/flight_check.h"
#include "tests/support/temp_folder.h"
#include "tests/support/check_flight_synth.h"

namespace morvane::synth {
void PrintTo(const Scenario& s, std::ostream* os) { *os << s.name; }
}  // namespace morvane::synth

namespace morvane::check {
namespace {

using synth::Flight;
using synth::Scenario;

Survey surveyOf(const Flight& f) {
    Survey s;
    for (const std::string& l : f.fmtLines) s.LogFormats.define(*parseFmtLine(l));
    s.ReadLines = f.keptLines;
    return s;
}

struct Checked {
    Flight flight;
    FlightReport report;
};

Checked checkScenario(const Scenario& sc, std::optional<Micros> offset = std::nullopt) {
    testing::TempFolder dir;
    Checked c{synth::makeFlight(sc), {}};
    synth::writeFlight(c.flight, dir.path().string());
    CheckOptions o;
    o.photoDir = dir.path().string();
    o.offset = offset;
    c.report = checkFlight(surveyOf(c.flight), o);
    return c;
}

// Photos paired right by the report: each with the trigger of its truth line, or none.
int rightPairs(const Checked& c, int64_t* wrong) {
    int right = 0;
    *wrong = 0;
    for (size_t i = 0; i < c.flight.photos.size(); ++i) {
        const int t = c.report.photos[i].trigger;
        const int64_t line = t < 0 ? 0 : c.report.triggers[static_cast<size_t>(t)].line;
        if (line == c.flight.photos[i].line) ++right;
        else ++*wrong;
    }
    return right;
}

// The n-th photo with the n-th trigger line of the camera, as 加照片 pairs them.
int64_t wrongByOrder(const Checked& c) {
    int64_t wrong = 0;
    for (size_t i = 0; i < c.flight.photos.size(); ++i) {
        const int64_t byOrder = i < c.report.triggers.size() ? c.report.triggers[i].line : 0;
        if (byOrder != c.flight.photos[i].line) ++wrong;
    }
    return wrong;
}

class Scenarios : public ::testing::TestWithParam<Scenario> {};

TEST_P(Scenarios, EveryPairRightByTimeAndTheOrderPairingWrong) {
    const Scenario& sc = GetParam();
    const Checked c = checkScenario(sc);
    ASSERT_EQ(c.report.photos.size(), c.flight.photos.size());
    if (sc.name.starts_with("ambiguous")) {
        EXPECT_TRUE(c.report.ambiguous);
        ASSERT_EQ(c.report.candidates.size(), 2u);
        const double apart = std::abs(static_cast<double>((c.report.candidates[0].offset - c.report.candidates[1].offset).count()));
        EXPECT_NEAR(apart, sc.interval * 1e6, 0.2e6);
        EXPECT_FALSE(c.report.allMatched());
        return;
    }
    EXPECT_FALSE(c.report.ambiguous);
    int64_t wrong = 0;
    EXPECT_EQ(rightPairs(c, &wrong), static_cast<int>(c.flight.photos.size()));
    EXPECT_EQ(wrong, 0);
    int64_t truePairs = 0;
    for (const auto& p : c.flight.photos) truePairs += p.line ? 1 : 0;
    EXPECT_EQ(c.report.matched, truePairs);
    if (sc.driftPpm != 0) {
        // A time truncated to the second tells a rate only beyond half a second per flight:
        // 300 ppm over this flight is shown as none.
        EXPECT_NEAR(c.report.driftPpm, sc.driftPpm, sc.subSec ? 20 : 320);
    }
    const bool faulty = sc.missed || sc.ground || sc.extra || sc.missFirst || sc.missLast;
    EXPECT_EQ(c.report.allMatched(), !faulty);
    if (sc.ground || sc.missed) {
        EXPECT_GT(wrongByOrder(c), static_cast<int64_t>(c.flight.photos.size()) / 2);
    }
    if (!faulty) {
        EXPECT_EQ(wrongByOrder(c), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Flights, Scenarios, ::testing::ValuesIn(synth::standardScenarios()),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             for (char& ch : n)
                                 if (ch == '-') ch = '_';
                             return n;
                         });

// The simulation's hardest case over many seeds: 5 missed triggers, 3 ground shots and 2
// extra photos in each 400-trigger flight, with latency and truncation noise.
TEST(ScenarioSeeds, AllFaultsTogetherOverTwentySeeds) {
    int64_t right = 0, total = 0;
    for (uint32_t seed = 100; seed < 120; ++seed) {
        Scenario sc;
        sc.seed = seed;
        sc.missed = 5, sc.ground = 3, sc.extra = 2;
        sc.subSec = seed % 2 == 0;
        sc.driftPpm = (static_cast<double>(seed % 5) - 2) * 250;
        const Checked c = checkScenario(sc);
        int64_t wrong = 0;
        right += rightPairs(c, &wrong);
        total += static_cast<int64_t>(c.flight.photos.size());
        EXPECT_EQ(wrong, 0) << "seed " << seed;
    }
    EXPECT_EQ(right, total);
}

TEST(AmbiguousOffset, TheUsersPickDecides) {
    Scenario sc;
    sc.legLength = 0, sc.intervalJitter = 0, sc.triggers = 200, sc.missFirst = true, sc.clockErrorSeconds = 3.0;
    const Checked first = checkScenario(sc);
    ASSERT_TRUE(first.report.ambiguous);
    // The true offset: clock error plus the mean latency; the candidate near it is right.
    const OffsetCandidate* pick = nullptr;
    for (const auto& cand : first.report.candidates)
        if (std::abs(static_cast<double>(cand.offset.count()) - 3.175e6) < 0.5e6) pick = &cand;
    ASSERT_NE(pick, nullptr);
    const Checked c = checkScenario(sc, pick->offset);
    EXPECT_FALSE(c.report.ambiguous);
    EXPECT_TRUE(c.report.offsetGiven);
    int64_t wrong = 0;
    rightPairs(c, &wrong);
    EXPECT_EQ(wrong, 0);

    // Matching again from the times the first report read gives the same pairs, for each
    // candidate the window shows, without reading a photo again.
    const FlightReport again = matchFlight(first.report, pick->offset);
    EXPECT_FALSE(again.ambiguous);
    EXPECT_EQ(again.matched, c.report.matched);
    ASSERT_EQ(again.photos.size(), c.report.photos.size());
    for (size_t i = 0; i < again.photos.size(); ++i) EXPECT_EQ(again.photos[i].trigger, c.report.photos[i].trigger) << i;
    for (const OffsetCandidate& cand : first.report.candidates) EXPECT_GT(matchFlight(first.report, cand.offset).matched, 0);
}

// A camera time that no EXIF date can name (the year 292,277, as a corrupt report might carry)
// takes no part, as a photo without a time: the others keep their pairs, nothing overflows.
TEST(CameraTimes, BeyondEveryExifDateTakeNoPart) {
    Scenario sc;
    sc.triggers = 60;
    const Checked c = checkScenario(sc);
    ASSERT_GT(c.report.matched, 50);
    FlightReport odd = c.report;
    odd.photos[3].cameraTime = CameraTime{Micros{INT64_MAX - 34}};
    odd.photos[7].cameraTime = CameraTime{Micros{INT64_MIN + 34}};
    const FlightReport again = matchFlight(odd, c.report.offset);
    EXPECT_EQ(again.photos[3].trigger, -1);
    EXPECT_FALSE(again.photos[3].correctedTime);
    EXPECT_EQ(again.photos[7].trigger, -1);
    EXPECT_EQ(again.matched, c.report.matched - 2);
    for (size_t i = 0; i < again.photos.size(); ++i) {
        if (i != 3 && i != 7) {
            EXPECT_EQ(again.photos[i].trigger, c.report.photos[i].trigger) << i;
        }
    }
}

}  // namespace
}  // namespace morvane::check
