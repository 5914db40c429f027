// The exports' heights, systems and accuracies as a user gets them: geo.txt in UTM with
// ellipsoidal heights read back by a reader of OpenDroneMap's rules and turned back by
// PROJ's cs2cs; the GPA accuracies of a binary log and of its text form; a system that does
// not cover the flight writes nothing; standard error names what was written.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "core/check/gps_accuracy.h"
#include "core/platform/input_file.h"
#include "core/working_text.h"
#include "tests/support/program_run.h"
#include "tests/support/proj_reference.h"
#include "tests/support/check_flight_synth.h"

namespace fs = std::filesystem;

namespace morvane {
namespace {

using morvane::testing::Outcome;
using morvane::testing::readAll;

class PositionsCli : public morvane::testing::ProgramTest {
protected:
    // A flight with a missed trigger and a ground shot, GPA accuracies in its log.
    std::string writeFlight() {
        synth::Scenario sc;
        sc.triggers = 30, sc.legLength = 10, sc.missed = 1, sc.ground = 1;
        flight_ = synth::makeFlight(sc);
        synth::writeFlight(flight_, dir_.string());
        return (dir_ / "flight.log").string();
    }
    synth::Flight flight_;
};

// geo.txt as OpenDroneMap's opendm/geo.py reads it: the first line the system; then, past
// empty lines and "#" lines, fields split at white space: name, x, y, z, three angles that
// count only when they are numbers (NaN is none), two accuracies.
struct GeoEntry {
    std::string name;
    double x = 0, y = 0, z = 0;
    bool angles = false;
    std::optional<double> hAcc, vAcc;
};

std::pair<std::string, std::vector<GeoEntry>> readGeoTxt(const std::string& text) {
    std::istringstream in(text);
    std::string srs, line;
    std::getline(in, srs);
    std::vector<GeoEntry> entries;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream f(line);
        std::vector<std::string> parts;
        for (std::string p; f >> p;) parts.push_back(p);
        if (parts.size() < 3) continue;
        GeoEntry e;
        e.name = parts[0];
        e.x = std::stod(parts[1]), e.y = std::stod(parts[2]);
        if (parts.size() >= 4) e.z = std::stod(parts[3]);
        if (parts.size() >= 7)
            e.angles = !std::isnan(std::stod(parts[4])) && !std::isnan(std::stod(parts[5])) && !std::isnan(std::stod(parts[6]));
        if (parts.size() >= 9) e.hAcc = std::stod(parts[7]), e.vAcc = std::stod(parts[8]);
        entries.push_back(e);
    }
    return {srs, entries};
}

std::vector<std::string> fieldsOf(std::string_view line) {
    std::vector<std::string> v;
    std::string field;
    std::istringstream in{std::string(line)};
    while (std::getline(in, field, ',')) v.push_back(field.substr(field.find_first_not_of(' ')));
    return v;
}

TEST_F(PositionsCli, GeoTxtInUtmWithEllipsoidalHeightsReadsBackToTheLog) {
    const std::string log = writeFlight();
    const Outcome r = run({"--format", "odm", "--crs", "utm", "--height", "ellipsoid", "-o", (dir_ / "geo.txt").string(), log});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("heights: ellipsoidal, WGS 84\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("coordinates: EPSG:32647 (WGS 84 / UTM zone 47N), easting and northing\n"), std::string::npos);
    EXPECT_NE(r.err.find("accuracies: the log's GPA messages (HAcc, VAcc): 29 of 29 photos\n"), std::string::npos);

    const auto [srs, entries] = readGeoTxt(readAll(dir_ / "geo.txt"));
    EXPECT_EQ(srs, "EPSG:32647");
    ASSERT_EQ(entries.size(), 29u);
    std::map<std::string, const synth::Photo*> truth;
    for (const synth::Photo& p : flight_.photos) truth[p.name] = &p;
    std::vector<std::string_view> kept;
    forEachLine(flight_.keptLines, [&](std::string_view l) { kept.push_back(l); });

    std::vector<testing::Triple> grid, ellipsoidal;
    for (const GeoEntry& e : entries) {
        ASSERT_TRUE(truth.count(e.name)) << e.name;
        const synth::Photo& p = *truth[e.name];
        ASSERT_GT(p.line, 0) << e.name;
        EXPECT_FALSE(e.angles) << e.name << ": NaN angles are none";
        ASSERT_TRUE(e.hAcc && e.vAcc) << e.name;
        EXPECT_DOUBLE_EQ(*e.hAcc, p.hAcc) << e.name;
        EXPECT_DOUBLE_EQ(*e.vAcc, p.vAcc) << e.name;
        grid.push_back({e.x, e.y, 0});
    }
    if (!testing::haveCs2cs()) GTEST_SKIP() << "cs2cs (proj-bin) is not installed";
    const auto back = testing::cs2cs("EPSG:32647", "EPSG:4326", grid);
    ASSERT_TRUE(back);
    for (size_t i = 0; i < entries.size(); ++i) ellipsoidal.push_back({(*back)[i][0], (*back)[i][1], entries[i].z});
    const auto msl = testing::cs2cs("EPSG:4979", "EPSG:4326+5773", ellipsoidal);
    ASSERT_TRUE(msl);
    for (size_t i = 0; i < entries.size(); ++i) {
        const std::vector<std::string> cam = fieldsOf(kept[static_cast<size_t>(truth[entries[i].name]->line - 1)]);
        // CAM, TimeUS, GPSTime, GPSWeek, Lat, Lng, Alt: millimetres of the way there and back.
        EXPECT_NEAR((*msl)[i][0], std::stod(cam[4]), 1e-8) << entries[i].name;
        EXPECT_NEAR((*msl)[i][1], std::stod(cam[5]), 1e-8) << entries[i].name;
        EXPECT_NEAR((*msl)[i][2], std::stod(cam[6]), 0.001) << entries[i].name;
    }
}

TEST_F(PositionsCli, ASystemThatDoesNotCoverTheFlightWritesNothing) {
    const std::string log = writeFlight();
    const fs::path out = dir_ / "geo.txt";
    const Outcome r = run({"-q", "--format", "odm", "--crs", "EPSG:2154", "-o", out.string(), log});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("EPSG:2154 (RGF93 v1 / Lambert-93) does not cover this flight: 29 of 29 positions lie outside"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(out));
    const Outcome unknown = run({"-q", "--format", "pix4d", "--crs", "EPSG:99999", log});
    EXPECT_EQ(unknown.status, 1);
    EXPECT_NE(unknown.err.find("PROJ does not know EPSG:99999"), std::string::npos) << unknown.err;
    EXPECT_EQ(unknown.out, "");
}

TEST_F(PositionsCli, TheDefaultExportIsTodaysAndSaysSo) {
    const std::string log = writeFlight();
    const Outcome r = run({"--format", "pix4d", "--accuracy", "0.05,0.1", log});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("heights: above mean sea level (EGM96)\n"
                         "coordinates: EPSG:4326 (WGS 84), longitude and latitude in degrees\n"
                         "accuracies: none written (given: 0.05 m horizontal, 0.1 m vertical)\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("morvane: the Pix4D CSV holds accuracies only after the angles (--with-angles): none written\n"),
              std::string::npos);
    // The log's own texts, four columns.
    const std::string first = r.out.substr(0, r.out.find('\n'));
    EXPECT_EQ(std::count(first.begin(), first.end(), ','), 3) << first;
    const Outcome relative = run({"-q", "--format", "metashape", "--altitude", "relalt", log});
    EXPECT_EQ(relative.status, 0);
    const Outcome told = run({"--format", "metashape", "--altitude", "relalt", log});
    EXPECT_NE(told.err.find("heights: relative to home\n"), std::string::npos) << told.err;
}

// The generator's sample flight with GPA messages, as a binary log and as its text form:
// the same accuracies from both, those of the fix before each CAM.
TEST_F(PositionsCli, BinaryAndTextLogsGiveTheSameAccuracies) {
    const fs::path bin = dir_ / "flight.bin", text = dir_ / "flight.log";
    ASSERT_EQ(std::system((testing::quoted(MORVANE_GENERATOR) + " sample " + testing::quoted(bin.string()) + " " +
                           testing::quoted(text.string()) + " --accuracies")
                              .c_str()),
              0);
    const check::GpsAccuracyLog fromBin = check::readGpsAccuracies(bin.string());
    const check::GpsAccuracyLog fromText = check::readGpsAccuracies(text.string());
    // 33 fixes, each with its GPS time; six later GPA messages after the CAMs have none.
    ASSERT_EQ(fromBin.byTimeUs.size(), 39u);
    EXPECT_EQ(fromBin.byUtc.size(), 33u);
    ASSERT_EQ(fromText.byTimeUs.size(), fromBin.byTimeUs.size());
    for (size_t i = 0; i < fromBin.byTimeUs.size(); ++i) {
        EXPECT_EQ(fromText.byTimeUs[i].timeUs, fromBin.byTimeUs[i].timeUs);
        EXPECT_DOUBLE_EQ(fromText.byTimeUs[i].accuracy.horizontal, fromBin.byTimeUs[i].accuracy.horizontal);
        EXPECT_DOUBLE_EQ(fromText.byTimeUs[i].accuracy.vertical, fromBin.byTimeUs[i].accuracy.vertical);
    }
    // The fix of step c = 4 (TimeUS 377205886 + 4 * 250000 + 6800): HAcc 0.44, VAcc 0.78.
    EXPECT_EQ(fromBin.byUtc[2].accuracy.horizontal, 0.44);
    EXPECT_EQ(fromBin.byUtc[2].accuracy.vertical, 0.78);
}

}  // namespace
}  // namespace morvane
