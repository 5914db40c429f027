// morvane's flight check as a user runs it: the report and its exit status, pairing by
// time and the exports on the example flight, the ambiguous offset, and the option errors.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/check_flight_synth.h"

namespace fs = std::filesystem;

namespace morvane {
namespace {

using morvane::testing::Outcome;
using morvane::testing::readAll;

// Runs the built program on a flight folder and compares its exit status, standard output and
// standard error with what is expected. Flights come from two places: the example folder, whose
// truth file says which photos have a line, and synthetic flights written into the test's own
// folder dir_. Status 0 stands for a passed check or a finished export, 1 for a check or export
// that failed, and 2 for a refused command line. CheckUsage runs a table of refused command lines
// on the same fixture.
class CheckCli : public morvane::testing::ProgramTest {};

const std::string kExample = MORVANE_CHECK_FLIGHT;
// Has to stay below kExample: objects at namespace scope in one file are initialized in the order
// of their definitions.
const std::string kLog = kExample + "/flight.log";

// The photo name of each matched line, from the example's truth.
std::vector<std::string> truthPairs() {
    // The truth file is read as pairs of a name and a number, split at white space, so a photo
    // name with a space in it would end the loop early. A number of 0 marks a photo that has no
    // line. The names keep the file's order, and the tests compare them index by index with the
    // program's output, so that order must be the order of the log.
    std::istringstream in(readAll(kExample + "/truth.txt"));
    std::vector<std::string> names;
    std::string name;
    int line = 0;
    while (in >> name >> line)
        if (line) names.push_back(name);
    return names;
}

// Cuts at "\n" and leaves a "\r" in place: "a\r\nb" gives "a\r" and "b". The tests of the POS text
// rely on that to see the line ends. A final newline adds no empty last line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

const std::string kUnmatched =
    "morvane: photo without a trigger: DSC00001.JPG\n"
    "morvane: photo without a trigger: DSC00002.JPG\n"
    "morvane: trigger without a photo: line 15, 2024-02-06 07:33:57.381 UTC\n";

// The counts have to close: 17 photos are 15 pairs and 2 without a trigger, and 16 triggers are 15
// pairs and 1 without a photo. The failed check still prints its full report to standard output;
// only the status tells a script that it failed.
TEST_F(CheckCli, ReportOfTheExampleFailsTheCheck) {
    const Outcome r = run({"--check", kLog});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("Photos: 17 in " + kExample + "\nTriggers: 16\nMatched pairs: 15\n"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("Photos without a trigger (2):\n  DSC00001.JPG  "), std::string::npos);
    // A trigger by its line in the log file and its place among the kept lines; a lone
    // photo with its UTC under the clock and where it falls.
    EXPECT_NE(r.out.find("Triggers without a photo (1):\n  line 80 (kept line 15)  2024-02-06 07:33:57.381 UTC\n"), std::string::npos);
    EXPECT_NE(r.out.find("UTC under the clock model, before the first trigger\n"), std::string::npos);
    EXPECT_TRUE(r.out.ends_with("pairing by order would be wrong; pair by time (--pair-by-time) or export (--format "
                                "odm|pix4d|metashape).\n"))
        << r.out;
}

// The pair count in the verdict is the scenario's number of triggers, so the two 40s change
// together.
TEST_F(CheckCli, CleanFlightPassesTheCheck) {
    synth::Scenario sc;
    sc.triggers = 40;
    sc.legLength = 10;  // three turns: one leg alone would leave the offset a trigger away too close
    synth::writeFlight(synth::makeFlight(sc), dir_.string());
    const Outcome r = run({"--check", (dir_ / "flight.log").string()});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Verdict: Every photo has its trigger: 40 pairs"), std::string::npos) << r.out;
}

// Unmatched photos and triggers are warnings here, with status 0, and become an error only with
// --strict. Each format must list the same 15 photos in the order of the truth file.
TEST_F(CheckCli, ExportsPairByTimeAndListWhatIsLeftOut) {
    const std::vector<std::string> names = truthPairs();
    ASSERT_EQ(names.size(), 15u);
    struct Case {
        std::string format, header;
        char separator;
        std::string warning;
    };
    // The example's log holds GPA accuracies, which Pix4D takes only after the angles.
    for (const Case& c : {Case{"odm", "EPSG:4326", ' ', ""},
                          Case{"pix4d", "", ',',
                               "morvane: the Pix4D CSV holds accuracies only after the angles (--with-angles): none written\n"},
                          Case{"metashape", "label,longitude,latitude,altitude,accuracy_xy,accuracy_z", ',', ""}}) {
        // Without -o the export goes to standard output. -q drops the status lines but not the
        // warnings, which is why standard error can be compared whole.
        const Outcome r = run({"-q", "--format", c.format, kLog});
        EXPECT_EQ(r.status, 0) << c.format << r.err;
        EXPECT_EQ(r.err, kUnmatched + c.warning) << c.format;
        std::vector<std::string> lines = linesOf(r.out);
        // An empty header in the table means that the format has none, so the first line is
        // already a photo and must not be removed.
        if (!c.header.empty()) {
            ASSERT_FALSE(lines.empty());
            EXPECT_EQ(lines.front(), c.header);
            lines.erase(lines.begin());
        }
        ASSERT_EQ(lines.size(), names.size()) << c.format;
        // The name is what stands before the first separator, a space for odm and a comma for the
        // other two. Equal line counts were asserted above, which keeps lines[i] within range.
        for (size_t i = 0; i < names.size(); ++i) EXPECT_EQ(lines[i].substr(0, lines[i].find(c.separator)), names[i]);
        EXPECT_EQ(r.out.find('\r'), std::string::npos);
    }
    // The counts in the message, 2, 1 and 0, match the three warnings before it. The output file
    // must not even be created.
    const Outcome strict = run({"-q", "--strict", "--format", "odm", "-o", (dir_ / "geo.txt").string(), kLog});
    EXPECT_EQ(strict.status, 1);
    EXPECT_EQ(strict.err, kUnmatched +
                              "morvane: --strict: nothing written: 2 photos without a trigger, 1 trigger without a photo, 0 "
                              "uncertain pairs\n");
    EXPECT_FALSE(fs::exists(dir_ / "geo.txt"));
}

// Same pairs as the exports, but in the POS text, whose lines end in CRLF; the "\r" looked for
// below is the one linesOf leaves. The warnings are the same with --pair-by-time as with --format.
TEST_F(CheckCli, PairByTimeGivesEachLineItsOwnPhoto) {
    const Outcome r = run({"-q", "-f", "4-6", "--pair-by-time", kLog});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, kUnmatched);
    const std::vector<std::string> names = truthPairs();
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        EXPECT_TRUE(lines[i].starts_with(names[i] + "     ")) << lines[i];
        EXPECT_TRUE(lines[i].ends_with(",\r")) << lines[i];
    }
    // The fields may be named as for the order pairing.
    EXPECT_EQ(run({"-q", "--columns", "Lat,Lng,Alt", "--pair-by-time", kLog}).out, r.out);
    // By order, the first line gets the first ground shot.
    const Outcome byOrder = run({"-q", "-f", "4-6", kLog});
    // DSC00001.JPG has no trigger, so pairing by order gives it the line of another photo and
    // moves the rest along. This is the error that the report of this flight warns about.
    EXPECT_TRUE(byOrder.out.starts_with("DSC00001.JPG    ")) << byOrder.out;
}

TEST_F(CheckCli, AmbiguousOffsetIsSaidAndOffsetPicksOne) {
    synth::Scenario sc;
    // Without turns or jitter the triggers are evenly spaced, so moving the clock by one interval
    // fits almost as well. With the first one missed, 49 pairs are left of 50 triggers, and the
    // ends do not settle the offset either.
    sc.legLength = 0, sc.intervalJitter = 0, sc.triggers = 50, sc.missFirst = true;
    synth::writeFlight(synth::makeFlight(sc), dir_.string());
    const std::string log = (dir_ / "flight.log").string();
    const Outcome check = run({"--check", log});
    EXPECT_EQ(check.status, 1);
    EXPECT_NE(check.out.find("Clock offset: ambiguous"), std::string::npos) << check.out;
    EXPECT_NE(check.out.find("choose one: --offset +"), std::string::npos) << check.out;
    const Outcome pairing = run({"--format", "pix4d", log});
    EXPECT_EQ(pairing.status, 1);
    EXPECT_EQ(pairing.out, "");
    EXPECT_NE(pairing.err.find("the clock offset is ambiguous"), std::string::npos) << pairing.err;
    // With the offset given in seconds there is nothing left to choose, and the same log that was
    // refused above is exported.
    const Outcome picked = run({"-q", "--format", "pix4d", "--offset", "7.475", log});
    EXPECT_EQ(picked.status, 0) << picked.err;
    EXPECT_EQ(linesOf(picked.out).size(), 49u);
    EXPECT_TRUE(picked.out.starts_with("DSC00001.JPG,")) << picked.out;
}

// Every clean flight of each kind passes the check.
TEST_F(CheckCli, CleanFlightsOfEveryKindPass) {
    for (const std::string& kind : synth::flightKinds()) {
        if (!kind.starts_with("clean-")) continue;
        // A folder for each kind, so that the photos of one flight are not counted as unmatched
        // photos of the next.
        const fs::path folder = dir_ / kind;
        fs::create_directories(folder);
        synth::writeFlight(synth::makeFlight(synth::flightOfKind(kind, 3)), folder.string());
        const Outcome r = run({"--check", (folder / "flight.log").string()});
        EXPECT_EQ(r.status, 0) << kind << "\n" << r.out << r.err;
    }
}

// A FIFO with a photo's name is passed over and named, never opened (that would wait for a
// writer for ever); "--camera" on a log with one camera says so.
TEST_F(CheckCli, FifoIsPassedOverAndOneCameraIsSaid) {
    // The same scenario as in CleanFlightPassesTheCheck, so status 0 shows that the FIFO is not
    // counted as a photo without a trigger.
    synth::Scenario sc;
    sc.triggers = 40;
    sc.legLength = 10;
    synth::writeFlight(synth::makeFlight(sc), dir_.string());
    ASSERT_EQ(mkfifo((dir_ / "ZZZ.jpg").c_str(), 0600), 0);
    const std::string log = (dir_ / "flight.log").string();
    const Outcome r = run({"--check", log});
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Not regular files, passed over unopened: ZZZ.jpg\n"), std::string::npos) << r.out;
    // Camera 2 is a valid number, so the command line is accepted and the run fails with 1 once
    // the log is known. A number out of range is a usage error with status 2, as in BadCamera
    // below.
    const Outcome camera = run({"--check", "--camera", "2", log});
    EXPECT_EQ(camera.status, 1);
    EXPECT_NE(camera.err.find("The log has one camera"), std::string::npos) << camera.err;
}

// err holds just the middle of the message; the test adds the program's name and the hint. name
// becomes part of the test's name, so it has to be unique and made of letters, digits or
// underscores.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    std::string err;
};

class CheckUsage : public CheckCli, public ::testing::WithParamInterface<UsageCase> {};

// Standard error is compared whole, so a second message, or a warning from reading the log, would
// fail the test.
TEST_P(CheckUsage, IsAUsageError) {
    const Outcome r = run(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "morvane: " + GetParam().err + " (try 'morvane --help')\n");
    EXPECT_EQ(r.out, "");
}

// The log in these cases is the example's, so no refusal can come from a missing file. BadCamera
// also shows that the word after an option is its value even when it begins with a dash.
INSTANTIATE_TEST_SUITE_P(
    Table, CheckUsage,
    ::testing::Values(
        UsageCase{"BadFormat", {"--format", "kml", kLog}, "bad format 'kml' (pos, odm, pix4d or metashape)"},
        UsageCase{"AltitudeWithPos", {"--pair-by-time", "--altitude", "relalt", kLog},
                  "'--altitude' and '--with-angles' go with '--format odm|pix4d|metashape' only"},
        UsageCase{"AnglesWithPos", {"--with-angles", kLog},
                  "'--altitude' and '--with-angles' go with '--format odm|pix4d|metashape' only"},
        UsageCase{"BadAltitude", {"--format", "odm", "--altitude", "baro", kLog}, "bad altitude 'baro' (alt, relalt or gpsalt)"},
        UsageCase{"BadOffset", {"--check", "--offset", "8h", kLog}, "bad offset '8h' (decimal seconds, e.g. -3.25)"},
        UsageCase{"BadCamera", {"--check", "--camera", "-1", kLog}, "bad camera '-1' (a number 0 to 255)"},
        UsageCase{"CheckWithFormat", {"--check", "--format", "odm", kLog},
                  "'--check' prints the report only; it goes with neither '--pair-by-time' nor '--format'"},
        UsageCase{"OffsetAlone", {"--offset", "1.5", kLog}, "'--camera' and '--offset' go with '--check', '--pair-by-time' or '--format'"},
        UsageCase{"NoExtractByTime", {"--pair-by-time", "--no-extract", kLog},
                  "'--no-extract' and '--no-photos' do not go with pairing by time"},
        UsageCase{"HeightWithPos", {"--pair-by-time", "--height", "ellipsoid", kLog},
                  "'--height', '--crs' and '--accuracy' go with '--format odm|pix4d|metashape', '--geotag-to' or '--geotag-in-place' only"},
        UsageCase{"CrsWithCheck", {"--check", "--crs", "utm", kLog},
                  "'--height', '--crs' and '--accuracy' go with '--format odm|pix4d|metashape', '--geotag-to' or '--geotag-in-place' only"},
        UsageCase{"BadHeight", {"--format", "odm", "--height", "geoid", kLog}, "bad height 'geoid' (msl or ellipsoid)"},
        UsageCase{"HeightOfRelAlt", {"--format", "odm", "--altitude", "relalt", "--height", "msl", kLog},
                  "'--height' does not go with '--altitude relalt': RelAlt is relative to home, neither above sea level nor "
                  "the ellipsoid"},
        UsageCase{"BadCrs", {"--format", "odm", "--crs", "WGS84", kLog}, "bad coordinate system 'WGS84' (EPSG:N or utm)"},
        UsageCase{"CrsWithoutNumber", {"--format", "odm", "--crs", "EPSG:", kLog}, "bad coordinate system 'EPSG:' (EPSG:N or utm)"},
        UsageCase{"AccuracyOfOne", {"--format", "odm", "--accuracy", "0.05", kLog},
                  "bad accuracy '0.05' (H,V: two metres above zero, e.g. 0.05,0.1)"},
        UsageCase{"AccuracyOfZero", {"--format", "odm", "--accuracy", "0,0.1", kLog},
                  "bad accuracy '0,0.1' (H,V: two metres above zero, e.g. 0.05,0.1)"},
        UsageCase{"AccuracyNotANumber", {"--format", "odm", "--accuracy", "nan,1", kLog},
                  "bad accuracy 'nan,1' (H,V: two metres above zero, e.g. 0.05,0.1)"},
        UsageCase{"ConvertWithCrs", {"--convert", "--crs", "utm", kLog},
                  "'--convert' takes no keyword, field, photo, extraction or check option"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane
