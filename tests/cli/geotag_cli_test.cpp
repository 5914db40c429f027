// morvane --geotag-to as a user runs it on the example flight: the copies, read by exiftool,
// hold each matched photo's position from its own trigger line (the same values as the
// Metashape export by time); the dry run; the exit statuses; the option errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/exiftool_reader.h"
#include "tests/support/check_flight_synth.h"

namespace fs = std::filesystem;

namespace morvane {
namespace {

using morvane::testing::Outcome;
using morvane::testing::readAll;

// Runs the program's geotagging modes on the example flight and on synthetic or copied ones, and
// checks the messages, the exit status and the bytes left on disk. Copies go to a folder under the
// fixture's dir_, and tagging in place works on a copy of the flight, so the example folder stays
// as it was. Written tags are read back with exiftool where it is installed and compared with the
// Metashape export of the same log. Across the tests, status 0 means the whole job was done, 1
// that something was refused or left out, and 2 that the options were wrong.
class GeotagCli : public morvane::testing::ProgramTest {};

const std::string kExample = MORVANE_CHECK_FLIGHT;
const std::string kLog = kExample + "/flight.log";

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    // A final line end yields no extra empty line, so the size of the result is the number of
    // lines printed.
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

std::map<std::string, std::string> folderBytes(const fs::path& dir) {
    std::map<std::string, std::string> m;
    // Comparing two of these maps shows a changed, added or missing entry alike. Entries are those
    // directly in the folder; nothing below it is visited.
    for (const fs::directory_entry& e : fs::directory_iterator(dir)) m[e.path().filename().string()] = readAll(e.path());
    return m;
}

// name -> "lon,lat,alt" as the Metashape export by time writes them.
std::map<std::string, std::string> exportedPositions(Outcome o) {
    std::map<std::string, std::string> m;
    for (const std::string& l : linesOf(o.out)) {
        const size_t comma = l.find(',');
        // The text up to the first comma is the key and the rest, still holding its commas, is the
        // value. The header line and lines without a comma are passed over.
        if (comma != std::string::npos && !l.starts_with("label")) m[l.substr(0, comma)] = l.substr(comma + 1);
    }
    return m;
}

TEST_F(GeotagCli, CopiesOfTheExampleReadBackByExiftool) {
    if (!testing::haveExiftool()) GTEST_SKIP() << "exiftool is not installed";
    // Taken before the run and compared after it: writing copies must leave the photo folder
    // untouched, the log included.
    const auto originals = folderBytes(kExample);
    const fs::path out = dir_ / "tagged";
    const Outcome r = run({"--geotag-to", out.string(), kLog});
    EXPECT_EQ(r.status, 0) << r.err;
    // DSC00001.JPG has no trigger, yet the status is 0: without --strict, an unmatched photo is a
    // remark and not a failure.
    EXPECT_NE(r.err.find("morvane: photo without a trigger: DSC00001.JPG\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("15 photos written to " + out.string() + ", 0 not\n"), std::string::npos) << r.err;
    EXPECT_EQ(folderBytes(kExample), originals);

    const auto want = exportedPositions(run({"-q", "--format", "metashape", kLog}));
    // Stops here if the reference is not complete; an empty one would let the comparison loop
    // below pass without comparing anything.
    ASSERT_EQ(want.size(), 15u);
    // With -n exiftool prints plain signed numbers. Longitude, latitude and altitude are asked for
    // in the export's order, so the columns can be compared one to one, with the time last.
    const std::string csv = testing::commandOutput("exiftool -n -csv -Composite:GPSLongitude -Composite:GPSLatitude "
                                                   "-Composite:GPSAltitude -GPSDateTime " + testing::shellQuoted(out.string()) + " 2>/dev/null");
    std::map<std::string, std::string> got;
    for (const std::string& l : linesOf(csv)) {
        if (l.starts_with("SourceFile")) continue;
        const size_t comma = l.find(',');
        const std::string name = fs::path(l.substr(0, comma)).filename().string();
        std::string rest = l.substr(comma + 1);
        // Cuts off the time, the text after the last comma, so that lon,lat,alt,time becomes
        // lon,lat,alt.
        got[name] = rest.substr(0, rest.rfind(','));
        // The prefix checks the date and the tens of minutes only; the seconds are covered by the
        // dry run's listing.
        EXPECT_TRUE(rest.substr(rest.rfind(',') + 1).starts_with("2024:02:06 07:3")) << l;
    }
    ASSERT_EQ(got.size(), want.size());
    for (const auto& [name, values] : want) {
        // Equal sizes do not prove equal names. For a photo that is missing from the folder,
        // got[name] is empty and stod below throws, which fails the test.
        std::istringstream a(values), b(got[name]);
        for (int i = 0; i < 3; ++i) {
            std::string x, y;
            std::getline(a, x, ',');
            std::getline(b, y, ',');
            // The values are compared as numbers because the two programs may print a different
            // count of trailing zeros; in degrees, 1e-9 is about a tenth of a millimetre on the
            // ground.
            EXPECT_NEAR(std::stod(x), std::stod(y), 1e-9) << name << " " << values << " / " << got[name];
        }
    }
    // No warning that the original did not have (three photos: exiftool takes a while to start).
    for (const char* name : {"DSC00003.JPG", "DSC00010.JPG", "DSC00017.JPG"})
        EXPECT_EQ(testing::exiftoolRead((out / name).string()).warnings, testing::exiftoolRead(kExample + "/" + name).warnings)
            << name;
}

// GPSHPositioningError is the horizontal accuracy: the log's GPA HAcc nearest to the
// trigger (DSC00003's is 0.50 m), or the user's for every photo.
TEST_F(GeotagCli, HorizontalAccuracyIsThePositioningError) {
    if (!testing::haveExiftool()) GTEST_SKIP() << "exiftool is not installed";
    // The same photos go to two folders, one taking accuracies from the log and one from the
    // option, so neither run meets the other's copies.
    const fs::path fromLog = dir_ / "log", given = dir_ / "given";
    const Outcome r = run({"--geotag-to", fromLog.string(), kLog});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("accuracies: the log's GPA messages (HAcc, VAcc): 15 of 15 photos\n"), std::string::npos) << r.err;
    ASSERT_EQ(run({"-q", "--geotag-to", given.string(), "--accuracy", "0.05,0.1", kLog}).status, 0);
    // The -s3 option prints the bare value without the tag's name, so the whole output can be
    // compared; 0.50 from the log is printed as 0.5.
    const auto error = [](const fs::path& photo) {
        return testing::commandOutput("exiftool -n -s3 -GPSHPositioningError " + testing::shellQuoted(photo.string()));
    };
    EXPECT_EQ(error(fromLog / "DSC00003.JPG"), "0.5\n");
    // Of the pair 0.05,0.1 the first number is the horizontal accuracy. Two photos are read to
    // show that the given value does not vary with the trigger as the log's does.
    EXPECT_EQ(error(given / "DSC00003.JPG"), "0.05\n");
    EXPECT_EQ(error(given / "DSC00017.JPG"), "0.05\n");
}

TEST_F(GeotagCli, DryRunListsAndCreatesNothing) {
    const fs::path out = dir_ / "tagged";
    // The listing goes to standard output and is still printed under -q.
    const Outcome r = run({"-q", "--geotag-to", out.string(), "--dry-run", kLog});
    EXPECT_EQ(r.status, 0) << r.err;
    // Must come before the test creates the folder itself further down.
    EXPECT_FALSE(fs::exists(out));
    const std::vector<std::string> lines = linesOf(r.out);
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "DSC00003.JPG  lat 30.3484844  lon 100.0045820  alt 572.46  2024-02-06 07:33:02.613 UTC");
    // A copy already there: skipped and said, and the run exits 1 (not every photo written).
    fs::create_directory(out);
    std::ofstream(out / "DSC00004.JPG") << "old";
    const Outcome again = run({"-q", "--geotag-to", out.string(), "--dry-run", "--altitude", "gpsalt", kLog});
    EXPECT_EQ(again.status, 1);
    // The skipped photo keeps its place in the listing, between its neighbours, with the reason
    // instead of the position.
    EXPECT_EQ(linesOf(again.out)[1], "DSC00004.JPG  skipped: a copy of that name is already in the folder");
    // Only the altitude differs from the first listing, 571.89 against 572.46, because gpsalt
    // selects another height; position and time stay the same.
    EXPECT_EQ(linesOf(again.out)[0], "DSC00003.JPG  lat 30.3484844  lon 100.0045820  alt 571.89  2024-02-06 07:33:02.613 UTC");
    // A dry run that reports a file in the way must not touch it either.
    EXPECT_EQ(readAll(out / "DSC00004.JPG"), "old");
}

TEST_F(GeotagCli, ExitStatuses) {
    const fs::path out = dir_ / "tagged";
    // --strict with unmatched photos: nothing written, not even the folder.
    Outcome r = run({"-q", "--geotag-to", out.string(), "--strict", kLog});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("morvane: --strict: nothing written: "), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
    // Into the photo folder: refused before anything.
    r = run({"-q", "--geotag-to", kExample + "/tagged", kLog});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("may be neither the photo folder nor inside it"), std::string::npos) << r.err;
    // Checks that the refusal came before the folder was made. A folder left here would also
    // disturb the tests that compare the example's contents.
    EXPECT_FALSE(fs::exists(kExample + "/tagged"));
    // A copy in the way: the others written, exit 1; --force replaces it, exit 0.
    fs::create_directory(out);
    std::ofstream(out / "DSC00005.JPG") << "old";
    r = run({"-q", "--geotag-to", out.string(), kLog});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("morvane: not written: DSC00005.JPG: a copy of that name is already in the folder\n"), std::string::npos);
    EXPECT_NE(r.err.find("morvane: --force replaces the copies already in the folder\n"), std::string::npos) << r.err;
    // The photo in the way keeps its content while the others are written around it; one skipped
    // photo is enough for status 1.
    EXPECT_EQ(readAll(out / "DSC00005.JPG"), "old");
    // The copies written by the run before are now in the way as well, so status 0 shows that
    // --force replaced all of them and not just DSC00005.JPG.
    r = run({"-q", "--geotag-to", out.string(), "--force", kLog});
    EXPECT_EQ(r.status, 0) << r.err;
    // FF D8 opens every JPEG file, which tells a real copy from the placeholder text.
    EXPECT_TRUE(readAll(out / "DSC00005.JPG").starts_with("\xFF\xD8"));
}

TEST_F(GeotagCli, AmbiguousOffsetWritesNothingUntilOneIsChosen) {
    synth::Scenario sc;
    // With no jitter the triggers come at an even pace, and the first has no photo. The 29 photos
    // then fit triggers 1 to 29 as well as 2 to 30, so time differences alone cannot settle the
    // offset.
    sc.legLength = 0, sc.intervalJitter = 0, sc.triggers = 30, sc.missFirst = true;
    const fs::path photos = dir_ / "flight";
    fs::create_directory(photos);
    synth::writeFlight(synth::makeFlight(sc), photos.string());
    const fs::path out = dir_ / "tagged";
    Outcome r = run({"-q", "--geotag-to", out.string(), (photos / "flight.log").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("the clock offset is ambiguous"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(out));
    // The given offset settles the choice, and the same command without other changes now writes.
    r = run({"-q", "--geotag-to", out.string(), "--offset", "7.475", (photos / "flight.log").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // The braces make an end iterator, so this counts the folder's entries: 30 triggers less the
    // missed first one.
    EXPECT_EQ(std::distance(fs::directory_iterator(out), {}), 29);
}

// A copy of the example flight to tag in place, then undo.
TEST_F(GeotagCli, InPlaceThenUndo) {
    const fs::path photos = dir_ / "flight";
    // Without a recursive option this copies the files directly in the folder, which is where the
    // log and the photos are.
    fs::copy(kExample, photos);
    const std::string log = (photos / "flight.log").string();
    const auto before = folderBytes(photos);
    Outcome r = run({"-q", "--geotag-in-place", "--dry-run", log});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(linesOf(r.out).size(), 15u);
    // The comparison covers the journal too: a dry run may not leave one.
    EXPECT_EQ(folderBytes(photos), before);

    r = run({"--geotag-in-place", log});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("15 photos tagged in place in " + photos.string() + ", 0 not"), std::string::npos) << r.err;
    EXPECT_TRUE(fs::exists(photos / ".morvane-geotag.journal"));
    // Only this look at the tags needs exiftool; without it the rest of the test still runs, as it
    // compares bytes.
    if (testing::haveExiftool()) {
        const testing::ExiftoolRead e = testing::exiftoolRead((photos / "DSC00003.JPG").string());
        EXPECT_EQ(e.tags.at("Composite:GPSLatitude"), "30.3484844");
    }
    // Tagged photos are skipped the second time: exit 1, nothing changed.
    const auto tagged = folderBytes(photos);
    r = run({"-q", "--geotag-in-place", log});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("morvane: --overwrite-gps replaces the GPS tags that photos have\n"), std::string::npos) << r.err;
    // The map holds the journal as well, so the refused second run must not rewrite it. Otherwise
    // the undo further down could lose the original state.
    EXPECT_EQ(folderBytes(photos), tagged);

    // One photo edited after tagging: left alone and listed, the rest restored.
    std::string edited = tagged.at("DSC00009.JPG") + "x";
    // One byte added at the end is enough to make the photo differ from what tagging left.
    std::ofstream(photos / "DSC00009.JPG", std::ios::binary) << edited;
    r = run({"--geotag-undo", photos.string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("morvane: left alone: DSC00009.JPG: it changed since it was tagged; left as it is\n"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("14 photos restored in " + photos.string() + ", 1 left alone (the journal keeps them)\n"), std::string::npos) << r.err;
    auto now = folderBytes(photos);
    // The photos that were not edited must have their original bytes back, not merely lose their
    // tags. A missing photo gives an empty string here and fails the comparison.
    for (const auto& [name, bytes] : before)
        if (name != "DSC00009.JPG" && name != ".morvane-geotag.journal") {
            EXPECT_EQ(now[name], bytes) << name;
        }
    // Put back as tagged, the undo completes and the journal goes.
    std::ofstream(photos / "DSC00009.JPG", std::ios::binary) << tagged.at("DSC00009.JPG");
    // The first undo kept the journal entry of the one photo it left alone, so this second undo
    // has just that photo to restore.
    r = run({"-q", "--geotag-undo", photos.string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(folderBytes(photos), before);
    r = run({"-q", "--geotag-undo", photos.string()});
    // With the journal gone, a further undo is an error and not a silent success, and -q does not
    // hide the message.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "morvane: No geotagging journal in " + photos.string() + ": nothing to undo.\n");
}

// One wrong command line. The name becomes part of the test's name, so it must be unique in the
// table and hold only letters and digits; err is the message without the program's name and the
// closing hint.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    std::string err;
};

// Takes run and the scratch folder from GeotagCli and adds the table row as parameter.
class GeotagUsage : public GeotagCli, public ::testing::WithParamInterface<UsageCase> {};

TEST_P(GeotagUsage, IsAUsageError) {
    const Outcome r = run(GetParam().args);
    // Status 2 sets a wrong command line apart from a run that failed, which gives 1. The whole
    // error text is compared, so a second message would fail the case.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "morvane: " + GetParam().err + " (try 'morvane --help')\n");
    EXPECT_EQ(r.out, "");
}

// Each row breaks one rule, and its message shows which check answers. In WithConvert both options
// object to each other, and the one that speaks is --convert. Where a rule holds for copies and in
// place alike, a row for each mode checks that the message names the option used.
INSTANTIATE_TEST_SUITE_P(
    Table, GeotagUsage,
    ::testing::Values(
        UsageCase{"RelAlt", {"--geotag-to", "x", "--altitude", "relalt", kLog},
                  "'--altitude relalt' is the height above home; GPS tags take the height above sea level (alt or gpsalt)"},
        UsageCase{"BadAltitude", {"--geotag-to", "x", "--altitude", "baro", kLog}, "bad altitude 'baro' (alt or gpsalt)"},
        UsageCase{"NoFolder", {"--geotag-to=", kLog}, "option '--geotag-to' needs a folder"},
        UsageCase{"HeightEllipsoid", {"--geotag-to", "x", "--height", "ellipsoid", kLog},
                  "'--geotag-to' writes GPSAltitude, the height above sea level: '--height ellipsoid' does not go with it"},
        UsageCase{"InPlaceHeightEllipsoid", {"--geotag-in-place", "--height", "ellipsoid", kLog},
                  "'--geotag-in-place' writes GPSAltitude, the height above sea level: '--height ellipsoid' does not go with it"},
        UsageCase{"Crs", {"--geotag-to", "x", "--crs", "utm", kLog},
                  "'--geotag-to' writes WGS 84 degrees, as EXIF's GPS tags hold them: it takes no '--crs'"},
        UsageCase{"ForceAlone", {"--force", kLog}, "'--overwrite-gps', '--force' and '--dry-run' go with '--geotag-to' or '--geotag-in-place' only"},
        UsageCase{"DryRunAlone", {"--dry-run", "--check", kLog}, "'--overwrite-gps', '--force' and '--dry-run' go with '--geotag-to' or '--geotag-in-place' only"},
        UsageCase{"ToAndInPlace", {"--geotag-to", "x", "--geotag-in-place", kLog}, "'--geotag-to' and '--geotag-in-place' exclude each other"},
        UsageCase{"ForceInPlace", {"--geotag-in-place", "--force", kLog}, "'--force' goes with '--geotag-to' only"},
        UsageCase{"InPlaceRelAlt", {"--geotag-in-place", "--altitude", "relalt", kLog},
                  "'--altitude relalt' is the height above home; GPS tags take the height above sea level (alt or gpsalt)"},
        UsageCase{"UndoWithLog", {"--geotag-undo", "x", kLog}, "'--geotag-undo' takes its FOLDER and no LOG"},
        UsageCase{"UndoWithOption", {"--geotag-undo", "x", "--dry-run"}, "'--geotag-undo' takes its FOLDER and no other option but '-q'"},
        UsageCase{"WithFormat", {"--geotag-to", "x", "--format", "odm", kLog},
                  "'--geotag-to' goes with neither '--check', '--pair-by-time', '--format' nor '--with-angles'"},
        UsageCase{"WithOutput", {"--geotag-to", "x", "-o", "y", kLog}, "'--geotag-to' writes photos, not a result: it takes no '--output'"},
        UsageCase{"WithFields", {"--geotag-to", "x", "-f", "4-6", kLog},
                  "'--geotag-to' takes its values by column name: no '--fields', '--columns', '--no-extract' or '--no-photos'"},
        UsageCase{"WithConvert", {"--geotag-to", "x", "--convert", kLog},
                  "'--convert' takes no keyword, field, photo, extraction or check option"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane
