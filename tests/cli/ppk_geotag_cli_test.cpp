// morvane --geotag-to with --positions on the example flight: the copies, read by exiftool,
// hold each certain pair's event position with its height at sea level (the same values as
// the Metashape export of the events) and the event's horizontal deviation; float events
// left out unless taken; the dry run; in place with the same options; the option errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/exiftool_reader.h"
#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace morvane {
namespace {

using morvane::testing::Outcome;

class PpkGeotagCli : public morvane::testing::ProgramTest {};

const std::string kExample = MORVANE_CHECK_FLIGHT;
const std::string kEvents = kExample + "/events.pos";

std::vector<std::string> fieldsOf(const std::string& line) {
    std::vector<std::string> v;
    std::istringstream in(line);
    for (std::string f; std::getline(in, f, ',');) v.push_back(f);
    return v;
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

// name -> lon, lat, msl height, horizontal accuracy as the Metashape export of the events writes them.
std::map<std::string, std::vector<std::string>> exported(const Outcome& o) {
    std::map<std::string, std::vector<std::string>> m;
    for (const std::string& l : linesOf(o.out))
        if (!l.starts_with("label")) {
            std::vector<std::string> f = fieldsOf(l);
            m[f[0]] = {f[1], f[2], f[3], f[4]};
        }
    return m;
}

// name -> lon, lat, GPSAltitude, GPSHPositioningError of the photos in dir.
std::map<std::string, std::vector<std::string>> tagsIn(const fs::path& dir) {
    const std::string csv = testing::commandOutput(
        "exiftool -n -csv -Composite:GPSLongitude -Composite:GPSLatitude -Composite:GPSAltitude -GPSHPositioningError " +
        testing::shellQuoted(dir.string()) + " 2>/dev/null");
    std::map<std::string, std::vector<std::string>> m;
    for (const std::string& l : linesOf(csv)) {
        if (l.starts_with("SourceFile")) continue;
        std::vector<std::string> f = fieldsOf(l);
        m[fs::path(f[0]).filename().string()] = {f[1], f[2], f[3], f[4]};
    }
    return m;
}

// The photos that the truth pairs with an event of quality q (1 fix, 2 float, 5 single).
std::set<std::string> truthWithQuality(int q) {
    std::ifstream in(kExample + "/events-truth.txt");
    std::set<std::string> s;
    std::string name;
    int event = 0, quality = 0;
    while (in >> name >> event >> quality)
        if (event > 0 && quality == q) s.insert(name);
    return s;
}

TEST_F(PpkGeotagCli, CopiesCarryTheEventsPositionsAtSeaLevel) {
    if (!testing::haveExiftool()) GTEST_SKIP() << "exiftool is not installed";
    const fs::path out = dir_ / "tagged";
    const Outcome r = run({"--geotag-to", out.string(), "--positions", kEvents, "--photos", kExample});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("morvane: event below fix, left out: line 11 (float)\n"), std::string::npos) << r.err;

    const auto want = exported(run({"-q", "--format", "metashape", "--positions", kEvents, "--photos", kExample}));
    const auto got = tagsIn(out);
    ASSERT_EQ(got.size(), want.size());
    EXPECT_NE(r.err.find(std::to_string(want.size()) + " photos written to " + out.string() + ", 0 not\n"), std::string::npos)
        << r.err;
    for (const auto& [name, w] : want) {
        ASSERT_TRUE(got.count(name)) << name;
        const std::vector<std::string>& g = got.at(name);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(std::stod(w[i]), std::stod(g[i]), 1e-9) << name << " column " << i;
        EXPECT_NEAR(std::stod(w[3]), std::stod(g[3]), 0.0005) << name;  // the tag keeps millimetres
    }
    // The file's heights are ellipsoidal (604.1073 m for DSC00003); the tag holds the height above sea level.
    ASSERT_TRUE(got.count("DSC00003.JPG"));
    EXPECT_GT(std::stod(got.at("DSC00003.JPG")[2]) - 604.1073, 20.0);
    // Only fixes by default: the photos of float and single events have no copy.
    for (int q : {2, 5})
        for (const std::string& name : truthWithQuality(q)) EXPECT_FALSE(fs::exists(out / name)) << name;
    for (const std::string& name : truthWithQuality(1)) EXPECT_TRUE(got.count(name)) << name;
}

TEST_F(PpkGeotagCli, FloatEventsTakenWhenAsked) {
    if (!testing::haveExiftool()) GTEST_SKIP() << "exiftool is not installed";
    const fs::path out = dir_ / "tagged";
    const Outcome r = run({"-q", "--geotag-to", out.string(), "--positions", kEvents, "--min-quality", "float", "--photos", kExample});
    EXPECT_EQ(r.status, 0) << r.err;
    const auto got = tagsIn(out);
    const std::set<std::string> floats = truthWithQuality(2);
    ASSERT_FALSE(floats.empty());
    for (const std::string& name : floats) {
        ASSERT_TRUE(got.count(name)) << name;
        EXPECT_GT(std::stod(got.at(name)[3]), 0.1) << name;  // a float's deviation, not a fix's
    }
    for (const std::string& name : truthWithQuality(5)) EXPECT_FALSE(got.count(name)) << name;
}

TEST_F(PpkGeotagCli, DryRunListsAndCreatesNothing) {
    const fs::path out = dir_ / "tagged";
    const Outcome r = run({"-q", "--geotag-to", out.string(), "--dry-run", "--positions", kEvents, "--photos", kExample});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(fs::exists(out));
    const auto want = exported(run({"-q", "--format", "metashape", "--positions", kEvents, "--photos", kExample}));
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), want.size()) << r.out;
    for (const std::string& l : lines) {
        const std::string name = l.substr(0, l.find(' '));
        ASSERT_TRUE(want.count(name)) << l;
        const std::vector<std::string>& w = want.at(name);
        EXPECT_NE(l.find("lat " + w[1] + "  lon " + w[0] + "  alt " + w[2] + "  "), std::string::npos) << l;
    }
}

// Every file of a folder, by name.
std::map<std::string, std::string> filesIn(const fs::path& dir) {
    std::map<std::string, std::string> m;
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) m[e.path().filename().string()] = testing::readAll(e.path());
    return m;
}

// In place with the positions' options: exiftool reads in each photo the very GPS tags that
// --geotag-to writes into its copy with the same options, the photos without a copy are
// untouched, and the undo gives the folder back byte for byte.
struct InPlaceCase {
    const char* name;
    std::vector<std::string> options;
    bool taggedBefore = false;  // first tagged in place from the log's own triggers (the undo then undoes two runs)
};

class PpkGeotagInPlace : public PpkGeotagCli, public ::testing::WithParamInterface<InPlaceCase> {};

TEST_P(PpkGeotagInPlace, TagsAsTheCopiesDoAndUndoesByteForByte) {
    if (!testing::haveExiftool()) GTEST_SKIP() << "exiftool is not installed";
    const fs::path photos = dir_ / "photos", copies = dir_ / "copies";
    fs::copy(kExample, photos);
    const auto before = filesIn(photos);
    const auto with = [&](std::vector<std::string> args) {
        args.insert(args.end(), {"--positions", (photos / "events.pos").string(), "--photos", photos.string()});
        args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
        return run(args);
    };
    const Outcome copied = with({"-q", "--geotag-to", copies.string()});
    ASSERT_EQ(copied.status, 0) << copied.err;
    if (GetParam().taggedBefore) {
        ASSERT_EQ(run({"-q", "--geotag-in-place", (photos / "flight.log").string()}).status, 0);
    }
    const Outcome tagged = with({"-q", "--geotag-in-place"});
    ASSERT_EQ(tagged.status, 0) << tagged.err;

    const auto want = testing::exiftoolGpsOfFolder(copies.string()), got = testing::exiftoolGpsOfFolder(photos.string());
    ASSERT_FALSE(want.empty());
    for (const auto& [name, w] : want) {
        ASSERT_TRUE(got.count(name)) << name;
        EXPECT_TRUE(w.tags.count("GPS:GPSLatitude") && w.tags.count("GPS:GPSHPositioningError")) << name;
        EXPECT_EQ(got.at(name).tags, w.tags) << name;
        EXPECT_TRUE(got.at(name).warnings.empty()) << name << ": " << *got.at(name).warnings.begin();
    }
    for (const auto& [name, bytes] : before)
        if (!want.count(name) && !GetParam().taggedBefore) {
            EXPECT_TRUE(testing::readAll(photos / name) == bytes) << name << " has no copy, yet changed";
        }

    const Outcome undone = run({"-q", "--geotag-undo", photos.string()});
    EXPECT_EQ(undone.status, 0) << undone.err;
    EXPECT_TRUE(filesIn(photos) == before) << "not every file is back as it was";
}

INSTANTIATE_TEST_SUITE_P(
    Table, PpkGeotagInPlace,
    ::testing::Values(InPlaceCase{"Fixes", {}}, InPlaceCase{"FloatsAtSeaLevel", {"--min-quality", "float", "--height", "msl"}},
                      InPlaceCase{"SinglesOverTheLogsTags", {"--min-quality", "single", "--overwrite-gps"}, true}),
    [](const ::testing::TestParamInfo<InPlaceCase>& i) { return std::string(i.param.name); });

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    std::string err;
};

class PpkGeotagUsage : public PpkGeotagCli, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(PpkGeotagUsage, IsAUsageError) {
    const Outcome r = run(GetParam().args);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "morvane: " + GetParam().err + " (try 'morvane --help')\n");
    EXPECT_EQ(r.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, PpkGeotagUsage,
    ::testing::Values(
        UsageCase{"NoPhotos", {"--geotag-to", "x", "--positions", kEvents},
                  "'--positions' needs the photos: '--photos DIR' or a LOG in their folder"},
        UsageCase{"Accuracy", {"--geotag-in-place", "--positions", kEvents, "--accuracy", "0.1,0.2", "--photos", kExample},
                  "'--altitude' and '--accuracy' do not go with '--positions': the events give the heights and the accuracies"},
        UsageCase{"HeightEllipsoid", {"--geotag-to", "x", "--positions", kEvents, "--height", "ellipsoid", "--photos", kExample},
                  "'--geotag-to' writes GPSAltitude, the height above sea level: '--height ellipsoid' does not go with it"},
        UsageCase{"InPlaceHeightEllipsoid", {"--geotag-in-place", "--positions", kEvents, "--height", "ellipsoid", "--photos", kExample},
                  "'--geotag-in-place' writes GPSAltitude, the height above sea level: '--height ellipsoid' does not go with it"},
        UsageCase{"InPlaceCrs", {"--geotag-in-place", "--positions", kEvents, "--crs", "utm", "--photos", kExample},
                  "'--geotag-in-place' writes WGS 84 degrees, as EXIF's GPS tags hold them: it takes no '--crs'"},
        UsageCase{"InPlaceAltitude", {"--geotag-in-place", "--positions", kEvents, "--altitude", "gpsalt", "--photos", kExample},
                  "'--altitude' and '--accuracy' do not go with '--positions': the events give the heights and the accuracies"}),
    [](const ::testing::TestParamInfo<UsageCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace morvane
