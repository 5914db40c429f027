// morvane --positions as a user runs it on a generated flight and its event file: the report
// with and without the log (the trigger lines the receiver did not mark, the events without a
// line), --min-quality, the exports from the events' positions, the refusals and the usage
// errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/ppk_events_synth.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace morvane {
namespace {

using morvane::testing::Outcome;

// Builds a synthetic flight with its photos and log in one folder and a matching event file beside
// it, then runs the program on them and compares its output with what the generator recorded.
// SetUp must make the flight first, because the event file is derived from it. The tests look up
// the expected quality, line and position by photo name in events_.ofPhoto, so they hold no copied
// figures for these. Results are read from standard output, while notes and refusals are read from
// standard error.
class PpkCli : public morvane::testing::ProgramTest {
protected:
    void SetUp() override {
        synth::Scenario sc;
        // The fixed seed gives the tests the same scenario on each run.
        sc.seed = 21;
        sc.triggers = 60, sc.legLength = 20, sc.missed = 1, sc.ground = 1;
        flight_ = synth::makeFlight(sc);
        photos_ = (dir_ / "photos").string();
        fs::create_directories(photos_);
        synth::writeFlight(flight_, photos_);
        events_ = synth::makeEventFile(flight_, {}, {});
        put("events.pos", events_.text);
    }
    std::string put(const std::string& name, const std::string& bytes) {
        const std::string path = (dir_ / name).string();
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before its path is handed out.
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string events() const { return (dir_ / "events.pos").string(); }
    std::string log() const { return photos_ + "/flight.log"; }

    synth::Flight flight_;
    synth::EventFile events_;
    std::string photos_;
};

// Exit 1 comes here with a full report on standard output, unlike the refusals further down, which
// leave standard output empty.
TEST_F(PpkCli, ReportWithTheLogNamesWhatTheReceiverDidNotMark) {
    const Outcome r = run({"--check", "--positions", events(), log()});
    EXPECT_EQ(r.status, 1) << r.err;
    // Every event below fix is listed, each pair shows its solution.
    for (const auto& [name, t] : events_.ofPhoto) {
        // Quality 1 is a fix and larger numbers are poorer. An event below fix is looked for by
        // its line alone, a fixed one by photo name and line together.
        if (t.quality != 1) {
            EXPECT_NE(r.out.find("  line " + std::to_string(t.line) + "  "), std::string::npos) << name;
        } else {
            EXPECT_NE(r.out.find("  " + name + "  line " + std::to_string(t.line) + "  "), std::string::npos) << name;
        }
    }
    // The receiver did not mark the unmarked shots' trigger lines, nor the missed trigger (no
    // shot at all); the extra events have no trigger line.
    const size_t unmarked = r.out.find("Trigger lines that the receiver did not mark (" +
                                       std::to_string(events_.unmarkedPhotos.size() + 1) + "):\n");
    EXPECT_NE(unmarked, std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Events without a trigger line (" + std::to_string(events_.extraLines.size()) + "):\n"), std::string::npos);
    // The search starts at the heading of the unmarked trigger lines, so a mention earlier in the
    // report does not count. If that heading is missing, the start is npos and these checks fail
    // as well.
    for (const int64_t line : events_.extraLines)
        EXPECT_NE(r.out.find("  line " + std::to_string(line) + "  ", unmarked), std::string::npos) << line;
}

// Both runs are checked for presence and absence: a photo of quality 2 must be missing from the
// first and present in the second, and one of quality 5 must be missing from both. The four spaces
// after the name tell a result row from other mentions of the photo.
TEST_F(PpkCli, MinQualityFloatTakesTheFloatEvents) {
    const Outcome fix = run({"--pair-by-time", "--positions", events(), "--photos", photos_, "-q"});
    const Outcome flt = run({"--pair-by-time", "--positions", events(), "--photos", photos_, "--min-quality", "float", "-q"});
    ASSERT_EQ(fix.status, 0) << fix.err;
    ASSERT_EQ(flt.status, 0) << flt.err;
    for (const auto& [name, t] : events_.ofPhoto) {
        EXPECT_EQ(fix.out.find(name + "    ") != std::string::npos, t.quality == 1) << name;
        EXPECT_EQ(flt.out.find(name + "    ") != std::string::npos, t.quality <= 2) << name;
    }
    // The events left out are named on standard error even under -q.
    EXPECT_NE(fix.err.find("morvane: event below fix, left out: line "), std::string::npos);
}

TEST_F(PpkCli, ExportFromTheEventsWithTheirAccuracies) {
    const Outcome r = run({"--format", "odm", "--positions", events(), "--photos", photos_, "--height", "ellipsoid"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.out.starts_with("EPSG:4326\n"));
    EXPECT_NE(r.err.find("heights: ellipsoidal, WGS 84"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("accuracies: the event file's sdn, sde, sdu"), std::string::npos) << r.err;
    // name, lon, lat, the file's own height, three NaN angles, the accuracies.
    std::istringstream rows(r.out.substr(r.out.find('\n') + 1));
    int n = 0;
    for (std::string row; std::getline(rows, row); ++n) {
        std::istringstream f(row);
        std::string name, lon, lat, h, a1, a2, a3, ah, av;
        f >> name >> lon >> lat >> h >> a1 >> a2 >> a3 >> ah >> av;
        // A row with a name the generator does not know makes at() throw, which fails the test.
        const synth::EventTruth& t = events_.ofPhoto.at(name);
        // A billionth of a degree of latitude is about 0.1 mm on the ground, the same size as the
        // height tolerance below.
        EXPECT_NEAR(std::stod(lat), t.lat, 1e-9) << row;
        EXPECT_NEAR(std::stod(h), t.height, 1e-4) << row;
        EXPECT_EQ(a1, "nan");
        // Compared as text, so the number of digits written is checked too.
        EXPECT_EQ(av, "0.0168") << row;
    }
    // Guards against a loop that passes because it read few rows or none; the flight has 60
    // triggers, and not all of them need give a row.
    EXPECT_GT(n, 40);
}

TEST_F(PpkCli, RefusalsSayWhyAndExitOne) {
    const std::string track = put("track.pos", synth::makeEpochTrack(flight_, {}));
    // The column heading declares Earth-centred x, y and z, and the single row is otherwise well
    // formed with quality 1, so the refusal is about the coordinate system.
    const std::string ecef = put("ecef.pos", "% (x/y/z-ecef=WGS84)\n%  GPST  x-ecef(m)  y-ecef(m)  z-ecef(m)  Q  ns\n"
                                             "2024/02/06 07:30:00.000 -1 2 3 1 14\n");
    struct Case {
        std::string file, message;
    } cases[] = {{track, "per-epoch track, not the camera's events"}, {ecef, "ECEF"}};
    for (const Case& c : cases) {
        const Outcome r = run({"--check", "--positions", c.file, "--photos", photos_});
        EXPECT_EQ(r.status, 1) << c.file;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
    }
}

// The fixture creates none of the files named here, so status 2 instead of 1 shows that the
// options are judged before a file is opened.
TEST_F(PpkCli, UsageErrors) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--check", "--positions", "e.pos"}, "'--positions' needs the photos"},
        {{"--positions", "e.pos", "--photos", "p"}, "'--positions' goes with '--check', '--pair-by-time' or '--format'"},
        {{"--check", "--min-quality", "float", "f.log"}, "'--min-quality' goes with '--positions' only"},
        {{"--check", "--positions", "e.pos", "--min-quality", "best", "--photos", "p"}, "bad quality 'best'"},
        {{"--format", "odm", "--positions", "e.pos", "--photos", "p", "--with-angles"}, "do not go with '--positions'"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
}

}  // namespace
}  // namespace morvane
