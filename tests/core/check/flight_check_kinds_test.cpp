// The flight check over every kind of flight the generator draws, against its truth: no
// photo paired with a wrong trigger (uncertain pairs counted apart: they are never written),
// a refusal only where the generator marks a true tie, and every clean flight passed.
#include <gtest/gtest.h>

#include "core/check/flight_check.h"
#include "tests/support/temp_folder.h"
#include "tests/support/check_flight_synth.h"

namespace morvane::check {
namespace {

struct KindSeed {
    std::string kind;
    uint32_t seed;
};

void PrintTo(const KindSeed& k, std::ostream* os) { *os << k.kind << " seed " << k.seed; }

std::vector<KindSeed> kindSeeds() {
    std::vector<KindSeed> v;
    for (const std::string& kind : synth::flightKinds())
        for (const uint32_t seed : {1u, 2u}) v.push_back({kind, seed});
    // Flights that once went wrong with whole-second times: three photos in a second that
    // holds two triggers (20007); runs slipped by one between a missed trigger and an extra
    // photo (40002, 70006, 70003, 60003).
    // And later: a stretch's offset half a second off, so that a leg's length away held more
    // (drift-300ppm 280001: 579 wrong) or a neighbour's trigger did (clean-whole-second-1s
    // 270008; drift-1000ppm 280001); a part of a slipped run beside an extra photo
    // (interval-0.7s 300004); a clean coarse flight that gave up a pair for nothing
    // (clean-whole-second-0.5s 350005, 430002) or for one pair a little outside its reading
    // (clean-whole-second-1s 370003); and flights that the first fixes of these made wrong
    // (interval-1s 280005, 130001; interval-0.5s 240008); an extra photo and a missed trigger
    // hidden as a run slipped by one that fits its readings about as well (interval-0.7s
    // 620000), or beside a trigger left over (630002), or as a single pair in a flight that
    // shows missed triggers and no extra photo (interval-1s 1300003, 1430002).
    for (const KindSeed& k : std::vector<KindSeed>{{"interval-0.5s", 20007},
                                                    {"interval-0.5s", 40002},
                                                    {"interval-0.5s", 70006},
                                                    {"interval-0.7s", 70003},
                                                    {"interval-1s", 60003},
                                                    {"drift-300ppm", 280001},
                                                    {"clean-whole-second-1s", 270008},
                                                    {"drift-1000ppm", 280001},
                                                    {"interval-0.7s", 300004},
                                                    {"clean-whole-second-0.5s", 350005},
                                                    {"clean-whole-second-0.5s", 430002},
                                                    {"clean-whole-second-1s", 370003},
                                                    {"interval-1s", 280005},
                                                    {"interval-1s", 130001},
                                                    {"interval-0.5s", 240008},
                                                    {"interval-0.7s", 620000},
                                                    {"interval-0.7s", 630002},
                                                    {"interval-1s", 1300003},
                                                    {"interval-1s", 1430002}})
        v.push_back(k);
    return v;
}

class FlightKinds : public ::testing::TestWithParam<KindSeed> {};

TEST_P(FlightKinds, NoWrongPairAndRefusalOnlyOnATrueTie) {
    const synth::Flight f = synth::makeFlight(synth::flightOfKind(GetParam().kind, GetParam().seed));
    testing::TempFolder dir;
    synth::writeFlight(f, dir.path().string());
    Survey survey;
    for (const std::string& l : f.fmtLines) survey.LogFormats.define(*parseFmtLine(l));
    survey.ReadLines = f.keptLines;
    CheckOptions o;
    o.photoDir = dir.path().string();
    o.camera = f.camera;
    const FlightReport r = checkFlight(survey, o);
    ASSERT_EQ(r.photos.size(), f.photos.size());
    EXPECT_EQ(r.ambiguous, f.tie);
    if (r.ambiguous) {
        ASSERT_EQ(r.candidates.size(), 2u);
        EXPECT_EQ(r.candidates[0].pairs, r.candidates[1].pairs);
        return;
    }
    int wrong = 0, uncertain = 0;
    for (size_t i = 0; i < f.photos.size(); ++i) {
        const PhotoRow& p = r.photos[i];
        if (p.uncertain()) {
            ++uncertain;
            EXPECT_GE(p.trigger, 0);
            continue;
        }
        if (p.trigger >= 0 && r.triggers[static_cast<size_t>(p.trigger)].line != f.photos[i].line) {
            ++wrong;
            ADD_FAILURE() << p.name << " paired with line " << r.triggers[static_cast<size_t>(p.trigger)].line
                          << ", truth " << f.photos[i].line;
        }
    }
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(r.uncertain, uncertain);
    if (GetParam().kind.starts_with("clean-")) {
        EXPECT_TRUE(r.allMatched()) << r.verdict;
    }
}

INSTANTIATE_TEST_SUITE_P(Generator, FlightKinds, ::testing::ValuesIn(kindSeeds()), [](const auto& info) {
    std::string n = info.param.kind + "_" + std::to_string(info.param.seed);
    for (char& ch : n)
        if (ch == '-' || ch == '.') ch = '_';
    return n;
});

}  // namespace
}  // namespace morvane::check
