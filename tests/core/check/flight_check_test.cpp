// The flight check on a small flight worked by hand: six triggers (the third missed by
// the camera), six photos (the first taken on the ground), the camera clock set to UTC+8
// and 1.25 s fast. The report's lists, the pairing by time and each export, exactly.
#include <gtest/gtest.h>

#include "core/check/flight_check.h"
#include "core/check/report_text.h"
#include "core/failures.h"
#include "core/platform/codec.h"
#include "tests/support/temp_folder.h"
#include "tests/support/check_flight_synth.h"

namespace morvane::check {
namespace {

// The labels after the type string decide which field of a CAM line is read as what. GPSTime
// counts milliseconds within GPSWeek, and GPS time runs 18 s ahead of UTC here: 200000000 ms into
// week 2300 is 2024-02-06 07:33:20 GPS time, so 07:33:02.000 UTC.
const char* const kFmt2016 = "FMT, 136, 43, CAM, QIHLLeeeccC, TimeUS,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,Roll,Pitch,Yaw";

// UTC 07:33:02.000, 03.300, 05.800, 09.800, 10.800, 15.200 on 2024-02-06: uneven, so that no
// other offset holds more than two pairs.
const char* const kLines =
    "CAM, 60000000, 200000000, 2300, 30.3484544, 100.004582, 572.21, 200.76, 571.64, -3.80, 3.80, 272.36\r\n"
    "CAM, 61300000, 200001300, 2300, 30.3486544, 100.00459, 572.50, 201.05, 571.93, -2.10, 1.20, 272.40\r\n"
    "CAM, 63800000, 200003800, 2300, 30.3489544, 100.004601, 572.80, 201.35, 572.23, 0.50, -0.70, 272.10\r\n"
    "CAM, 67800000, 200007800, 2300, 30.3491044, 100.00461, 573.00, 201.55, 572.43, 1.10, 0.20, 92.30\r\n"
    "CAM, 68800000, 200008800, 2300, 30.3494044, 100.004622, 572.90, 201.45, 572.33, -0.40, 2.00, 92.10\r\n"
    "CAM, 73200000, 200013200, 2300, 30.3495544, 100.00463, 572.70, 201.25, 572.13, 0.00, 1.50, 92.00\r\n";

// The EXIF text of one photo. subSec holds the digits after the decimal point, so "25" is 0.25 s
// and "05" is 0.05 s; two digits give every photo a resolution of 10 ms.
struct PhotoSpec {
    const char* name;
    const char* dateTime;
    const char* subSec;
};

// Camera clock = UTC + 8 h + 1.25 s; DSC00001 on the ground a minute and a half before.
const PhotoSpec kPhotos[] = {
    {"DSC00001.JPG", "2024:02:06 15:31:40", "00"}, {"DSC00002.JPG", "2024:02:06 15:33:03", "25"},
    {"DSC00003.JPG", "2024:02:06 15:33:04", "55"}, {"DSC00004.JPG", "2024:02:06 15:33:11", "05"},
    {"DSC00005.JPG", "2024:02:06 15:33:12", "05"}, {"DSC00006.JPG", "2024:02:06 15:33:16", "45"},
};

// Each test gets its own fixture, so a test may rename photos, add files or replace the survey's
// lines without touching another. Such edits have to come before check(), which reads the folder
// and the survey as they stand at the call.
class HandFlight : public ::testing::Test {
protected:
    // The survey gets only its formats and kept lines, set by hand instead of by reading a log.
    // The text file and the folder named like a photo are there to be passed over: the count of
    // six photos in the tests depends on neither being taken for one.
    void SetUp() override {
        survey_.LogFormats.define(*parseFmtLine(kFmt2016));
        survey_.ReadLines = kLines;
        for (const PhotoSpec& p : kPhotos) writePhoto(p.name, p.dateTime, p.subSec);
        dir_.write("notes.txt", "not a photo");
        dir_.mkdir("folder.jpg");
    }
    // Writing a name that exists replaces that photo. Every photo also carries the zone +08:00,
    // which the report shows but does not use: the offset has to come out of the times alone.
    void writePhoto(const std::string& name, const char* dateTime, const char* subSec) {
        synth::ExifTimes x;
        x.dateTime = dateTime;
        x.subSec = subSec;
        x.offset = "+08:00";
        dir_.write(name, synth::jpegWithExif(x));
    }
    // The options come by value, so a test can set an offset or a camera and leave the folder to
    // this method; a photoDir set by the caller is overwritten.
    FlightReport check(CheckOptions o = {}) {
        o.photoDir = dir_.path().string();
        return checkFlight(survey_, o);
    }
    testing::TempFolder dir_;
    Survey survey_;
};

// The ground shot adds a photo before the flight and the missed trigger takes one out of it, so
// both lists have six entries. Equal counts hide the fault from a pairing by order; only the times
// show it.
TEST_F(HandFlight, ReportListsWhatDoesNotMatch) {
    const FlightReport r = check();
    EXPECT_EQ(r.photos.size(), 6u);
    EXPECT_EQ(r.triggers.size(), 6u);
    EXPECT_EQ(r.matched, 5);
    EXPECT_FALSE(r.ambiguous);
    // Two SubSec digits: a reading stands for its hundredth, the offset for its middle.
    EXPECT_EQ(r.offset, Micros{28'801'255'000});
    // Photos are indexed by name and triggers by line, both from 0: photos[0] is DSC00001, the
    // ground shot, and triggers[2] is the missed one at 07:33:05.800.
    EXPECT_EQ(r.photos[0].trigger, -1);
    EXPECT_EQ(r.triggers[2].photo, -1);
    // Indexed by trigger. The first two triggers have the photo one place further on, because of
    // the ground shot; after the missed trigger the two faults cancel and the indices agree again.
    // By order photos 0, 1 and 2 would therefore go wrong, the 3 that the report names.
    const int expectedPhoto[] = {1, 2, -1, 3, 4, 5};
    for (size_t i = 0; i < 6; ++i) EXPECT_EQ(r.triggers[i].photo, expectedPhoto[i]) << i;
    // The coordinates are kept as the log writes them, "100.00461" without padding, so that an
    // export can repeat them digit for digit; latDeg holds the number beside the text.
    EXPECT_EQ(r.triggers[3].lat, "30.3491044");
    EXPECT_EQ(r.triggers[3].lng, "100.00461");
    EXPECT_EQ(r.triggers[3].alt, "573.00");
    EXPECT_DOUBLE_EQ(r.triggers[3].latDeg, 30.3491044);
    EXPECT_EQ(timeText(r.triggers[5].utc), "2024-02-06 07:33:15.200");
    // The half hundredth in the offset cancels on the way back: 15:33:16.45 is taken as 16.455,
    // and less 8 h and 1.255 s that is 07:33:15.200, exactly the trigger's time.
    EXPECT_EQ(timeText(*r.photos[5].correctedTime), "2024-02-06 07:33:15.200");
    // The zone is read from the photo's own offset tag and kept apart from the offset found by
    // matching, which is 1.255 s more.
    EXPECT_EQ(r.photos[1].zone, Micros{std::chrono::hours{8}});
    EXPECT_EQ(reportText(r),
              "Photos: 6 in " + dir_.path().string() +
                  "\n"
                  "Not regular files, passed over unopened: folder.jpg\n"
                  "Triggers: 6\n"
                  "Matched pairs: 5\n"
                  "Clock offset: +28801.255 s (+08:00:01.255), photo clock minus UTC at the first trigger\n"
                  "Clock drift: none that the pairs show beyond its uncertainty\n"
                  "Photo time resolution: 0.010 s\n"
                  "OffsetTimeOriginal: in 6 photos, not used: the offset is found from the times\n"
                  "Largest residual: 0.000 s (a photo's time under the clock model minus its trigger's; a pair may lie at "
                  "most 0.495 s beyond the photo time's resolution)\n"
                  "Photos without a trigger (1):\n"
                  "  DSC00001.JPG  2024-02-06 15:31:40.000 camera clock, 2024-02-06 07:31:38.750 UTC under the clock model, "
                  "before the first trigger\n"
                  "Triggers without a photo (1):\n"
                  "  line ? (kept line 3)  2024-02-06 07:33:05.800 UTC\n"
                  "Next best offset, at least an interval away: +28806.455 s: 2 pairs, residual spread 0.282 s; the chosen "
                  "offset holds 3 pairs more\n"
                  "Pairing by order: 3 photos paired differently\n"
                  "Verdict: 1 photo without a trigger, 1 trigger without a photo: pairing by order would be wrong; pair by "
                  "time (--pair-by-time) or export (--format odm|pix4d|metashape).\n");
    // The window's language: the same facts in Chinese.
    EXPECT_EQ(verdictOf(r, Language::Chinese),
              "1 张照片没有触发，1 个触发没有照片：按顺序配对会出错；请“按时间配对”或“导出…”。");
}

// The seventh photo has no EXIF segment and its name sorts last, so it stands at index 6. It must
// stay in the list with its reason and without a trigger, and must not disturb the five pairs of
// the others.
TEST_F(HandFlight, PhotoWithoutATimeIsListedNotGuessed) {
    dir_.write("DSC00007.JPG", synth::jpegWithExif(std::nullopt));
    const FlightReport r = check();
    ASSERT_EQ(r.photos.size(), 7u);
    EXPECT_FALSE(r.photos[6].cameraTime);
    EXPECT_EQ(r.photos[6].trigger, -1);
    EXPECT_EQ(r.matched, 5);
    const std::string text = reportText(r);
    EXPECT_NE(text.find("Photos: 7 in " + dir_.path().string() + " (1 without a readable time)\n"), std::string::npos);
    EXPECT_NE(text.find("  DSC00007.JPG  no readable time (no EXIF segment)\n"), std::string::npos);
}

// Counting the word CAM as field 0, fields 4, 5 and 6 of this format are Lat, Lng and Alt, the
// three columns switched on here. The ground shot and the missed trigger leave no line, so five
// lines remain of six photos and six triggers.
TEST_F(HandFlight, PairByTimeHasTheFormOfExtractionThenPhotos) {
    for (int n : {4, 5, 6}) survey_.CamSetV[n] = 1;
    EXPECT_EQ(pairByTime(survey_, check()),
              "DSC00002.JPG     30.3484544, 100.004582, 572.21,\r\n"
              "DSC00003.JPG     30.3486544, 100.00459, 572.50,\r\n"
              "DSC00004.JPG     30.3491044, 100.00461, 573.00,\r\n"
              "DSC00005.JPG     30.3494044, 100.004622, 572.90,\r\n"
              "DSC00006.JPG     30.3495544, 100.00463, 572.70,\r\n");
}

// GPA samples near the first, second, fourth and fifth trigger; none within reach of the last.
std::shared_ptr<const GpsAccuracyLog> handAccuracies() {
    GpsAccuracyLog log;
    // The keys are on the scale of the CAM lines' TimeUS, in microseconds. The samples lie 100,
    // 50, 100 and 50 ms before their triggers, while the last trigger, at 73200000, comes 4.45 s
    // after the last sample and so gets no accuracy. Each value pair is horizontal, then vertical.
    log.byTimeUs = {{59'900'000, {0.5, 0.8}}, {61'250'000, {0.55, 0.85}}, {67'700'000, {0.6, 0.9}}, {68'750'000, {0.65, 0.95}}};
    return std::make_shared<const GpsAccuracyLog>(std::move(log));
}

// One export and the exact file it must give. The label becomes part of the test's name, so it may
// hold only letters and digits, and must differ from the other labels. Options left out of a
// case's braces keep their defaults.
struct ExportCase {
    const char* label;
    ExportOptions options;
    const char* expected;
};

// HandFlight already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in Test a second time.
class HandFlightExports : public HandFlight, public ::testing::WithParamInterface<ExportCase> {};

// The survey is needed beside the report because the altitude column and the angles are taken from
// the CAM lines. The ground shot has no trigger and so no line in any layout.
TEST_P(HandFlightExports, WriteTheLinesOfTheLayout) { EXPECT_EQ(exportPairs(survey_, check(), GetParam().options), GetParam().expected); }

INSTANTIATE_TEST_SUITE_P(
    Layouts, HandFlightExports,
    ::testing::Values(
        ExportCase{"Odm", {ExportFormat::Odm, AltitudeColumn::Alt, false},
                   "EPSG:4326\n"
                   "DSC00002.JPG 100.004582 30.3484544 572.21\n"
                   "DSC00003.JPG 100.00459 30.3486544 572.50\n"
                   "DSC00004.JPG 100.00461 30.3491044 573.00\n"
                   "DSC00005.JPG 100.004622 30.3494044 572.90\n"
                   "DSC00006.JPG 100.00463 30.3495544 572.70\n"},
        ExportCase{"OdmAnglesRelAlt", {ExportFormat::Odm, AltitudeColumn::RelAlt, true},
                   "EPSG:4326\n"
                   "DSC00002.JPG 100.004582 30.3484544 200.76 272.36 3.80 -3.80\n"
                   "DSC00003.JPG 100.00459 30.3486544 201.05 272.40 1.20 -2.10\n"
                   "DSC00004.JPG 100.00461 30.3491044 201.55 92.30 0.20 1.10\n"
                   "DSC00005.JPG 100.004622 30.3494044 201.45 92.10 2.00 -0.40\n"
                   "DSC00006.JPG 100.00463 30.3495544 201.25 92.00 1.50 0.00\n"},
        ExportCase{"Pix4d", {ExportFormat::Pix4d, AltitudeColumn::Alt, false},
                   "DSC00002.JPG,30.3484544,100.004582,572.21\n"
                   "DSC00003.JPG,30.3486544,100.00459,572.50\n"
                   "DSC00004.JPG,30.3491044,100.00461,573.00\n"
                   "DSC00005.JPG,30.3494044,100.004622,572.90\n"
                   "DSC00006.JPG,30.3495544,100.00463,572.70\n"},
        ExportCase{"Pix4dAnglesGpsAlt", {ExportFormat::Pix4d, AltitudeColumn::GpsAlt, true},
                   "DSC00002.JPG,30.3484544,100.004582,571.64,272.36,3.80,-3.80\n"
                   "DSC00003.JPG,30.3486544,100.00459,571.93,272.40,1.20,-2.10\n"
                   "DSC00004.JPG,30.3491044,100.00461,572.43,92.30,0.20,1.10\n"
                   "DSC00005.JPG,30.3494044,100.004622,572.33,92.10,2.00,-0.40\n"
                   "DSC00006.JPG,30.3495544,100.00463,572.13,92.00,1.50,0.00\n"},
        ExportCase{"Metashape", {ExportFormat::Metashape, AltitudeColumn::Alt, false},
                   "label,longitude,latitude,altitude\n"
                   "DSC00002.JPG,100.004582,30.3484544,572.21\n"
                   "DSC00003.JPG,100.00459,30.3486544,572.50\n"
                   "DSC00004.JPG,100.00461,30.3491044,573.00\n"
                   "DSC00005.JPG,100.004622,30.3494044,572.90\n"
                   "DSC00006.JPG,100.00463,30.3495544,572.70\n"},
        ExportCase{"MetashapeAngles", {ExportFormat::Metashape, AltitudeColumn::Alt, true},
                   "label,longitude,latitude,altitude,yaw,pitch,roll\n"
                   "DSC00002.JPG,100.004582,30.3484544,572.21,272.36,3.80,-3.80\n"
                   "DSC00003.JPG,100.00459,30.3486544,572.50,272.40,1.20,-2.10\n"
                   "DSC00004.JPG,100.00461,30.3491044,573.00,92.30,0.20,1.10\n"
                   "DSC00005.JPG,100.004622,30.3494044,572.90,92.10,2.00,-0.40\n"
                   "DSC00006.JPG,100.00463,30.3495544,572.70,92.00,1.50,0.00\n"},
        // UTM 47N and heights above the ellipsoid as cs2cs 9.1.1 gives them (EPSG:4326 to
        // EPSG:32647; EPSG:4326+5773 to EPSG:4979), rounded to millimetres.
        ExportCase{"OdmUtmEllipsoidLogAccuracies",
                   {ExportFormat::Odm, AltitudeColumn::Alt, false, HeightDatum::Ellipsoid, "utm", {}, handAccuracies()},
                   "EPSG:32647\n"
                   "DSC00002.JPG 596551.765 3357825.643 540.278 nan nan nan 0.5 0.8\n"
                   "DSC00003.JPG 596552.338 3357847.814 540.568 nan nan nan 0.55 0.85\n"
                   "DSC00004.JPG 596553.818 3357897.701 541.068 nan nan nan 0.6 0.9\n"
                   "DSC00005.JPG 596554.677 3357930.958 540.968 nan nan nan 0.65 0.95\n"
                   "DSC00006.JPG 596555.299 3357947.588 540.768\n"},
        ExportCase{"OdmAnglesGivenAccuracy",
                   {ExportFormat::Odm, AltitudeColumn::Alt, true, HeightDatum::Msl, "EPSG:4326", Accuracy{0.05, 0.1}, handAccuracies()},
                   "EPSG:4326\n"
                   "DSC00002.JPG 100.004582 30.3484544 572.21 272.36 3.80 -3.80 0.05 0.1\n"
                   "DSC00003.JPG 100.00459 30.3486544 572.50 272.40 1.20 -2.10 0.05 0.1\n"
                   "DSC00004.JPG 100.00461 30.3491044 573.00 92.30 0.20 1.10 0.05 0.1\n"
                   "DSC00005.JPG 100.004622 30.3494044 572.90 92.10 2.00 -0.40 0.05 0.1\n"
                   "DSC00006.JPG 100.00463 30.3495544 572.70 92.00 1.50 0.00 0.05 0.1\n"},
        ExportCase{"Pix4dUtmAnglesLogAccuracies",
                   {ExportFormat::Pix4d, AltitudeColumn::Alt, true, HeightDatum::Msl, "EPSG:32647", {}, handAccuracies()},
                   "DSC00002.JPG,596551.765,3357825.643,572.21,272.36,3.80,-3.80,0.5,0.8\n"
                   "DSC00003.JPG,596552.338,3357847.814,572.50,272.40,1.20,-2.10,0.55,0.85\n"
                   "DSC00004.JPG,596553.818,3357897.701,573.00,92.30,0.20,1.10,0.6,0.9\n"
                   "DSC00005.JPG,596554.677,3357930.958,572.90,92.10,2.00,-0.40,0.65,0.95\n"
                   "DSC00006.JPG,596555.299,3357947.588,572.70,92.00,1.50,0.00\n"},
        ExportCase{"Pix4dWithoutAnglesHasNoAccuracy",
                   {ExportFormat::Pix4d, AltitudeColumn::Alt, false, HeightDatum::Msl, "EPSG:4326", Accuracy{0.05, 0.1}, {}},
                   "DSC00002.JPG,30.3484544,100.004582,572.21\n"
                   "DSC00003.JPG,30.3486544,100.00459,572.50\n"
                   "DSC00004.JPG,30.3491044,100.00461,573.00\n"
                   "DSC00005.JPG,30.3494044,100.004622,572.90\n"
                   "DSC00006.JPG,30.3495544,100.00463,572.70\n"},
        ExportCase{"MetashapeEllipsoidLogAccuracies",
                   {ExportFormat::Metashape, AltitudeColumn::Alt, false, HeightDatum::Ellipsoid, "EPSG:4326", {}, handAccuracies()},
                   "label,longitude,latitude,altitude,accuracy_xy,accuracy_z\n"
                   "DSC00002.JPG,100.004582,30.3484544,540.278,0.5,0.8\n"
                   "DSC00003.JPG,100.00459,30.3486544,540.568,0.55,0.85\n"
                   "DSC00004.JPG,100.00461,30.3491044,541.068,0.6,0.9\n"
                   "DSC00005.JPG,100.004622,30.3494044,540.968,0.65,0.95\n"
                   "DSC00006.JPG,100.00463,30.3495544,540.768,,\n"},
        ExportCase{"MetashapeUtmAngles",
                   {ExportFormat::Metashape, AltitudeColumn::GpsAlt, true, HeightDatum::Msl, "utm", {}, {}},
                   "label,easting,northing,altitude,yaw,pitch,roll\n"
                   "DSC00002.JPG,596551.765,3357825.643,571.64,272.36,3.80,-3.80\n"
                   "DSC00003.JPG,596552.338,3357847.814,571.93,272.40,1.20,-2.10\n"
                   "DSC00004.JPG,596553.818,3357897.701,572.43,92.30,0.20,1.10\n"
                   "DSC00005.JPG,596554.677,3357930.958,572.33,92.10,2.00,-0.40\n"
                   "DSC00006.JPG,596555.299,3357947.588,572.13,92.00,1.50,0.00\n"}),
    [](const auto& info) { return std::string(info.param.label); });

// The result describes what was really written, not what was asked for, so each step changes one
// reason why an option may have no effect and checks the texts that follow from it.
TEST_F(HandFlight, ExportsSayWhatTheyWrote) {
    // Log accuracies without angles: this layout has no place for them, so the result must say
    // that none were written and warn of it, yet still tell how many photos had one (4 of 5, the
    // last trigger being out of reach).
    ExportOptions o{ExportFormat::Pix4d, AltitudeColumn::Alt, false, HeightDatum::Ellipsoid, "utm", {}, handAccuracies()};
    ExportResult r = exportPositions(survey_, check(), o);
    EXPECT_EQ(r.heights, "ellipsoidal, WGS 84");
    EXPECT_EQ(r.coordinates, "EPSG:32647 (WGS 84 / UTM zone 47N), easting and northing");
    EXPECT_EQ(r.accuracies, "none written (the log's GPA messages (HAcc, VAcc): 4 of 5 photos)");
    EXPECT_EQ(r.warnings,
              std::vector<std::string>{"the Pix4D CSV holds accuracies only after the angles (--with-angles): none written"});
    // The datum is still Ellipsoid, but a height relative to home has none to convert from, so the
    // text must name home and not the ellipsoid. With the angles on, the accuracies have their
    // place and the warning goes.
    o.altitude = AltitudeColumn::RelAlt;
    o.withAngles = true;
    r = exportPositions(survey_, check(), o);
    EXPECT_EQ(r.heights, "relative to home");
    EXPECT_TRUE(r.warnings.empty());
    // Default options: degrees, heights above mean sea level and no accuracy log, which is said
    // but is no warning matter in this layout.
    r = exportPositions(survey_, check(), {});
    EXPECT_EQ(r.heights, "above mean sea level (EGM96)");
    EXPECT_EQ(r.coordinates, "EPSG:4326 (WGS 84), longitude and latitude in degrees");
    EXPECT_EQ(r.accuracies, "none (the log has no GPA accuracies)");
}

// EPSG:2154 is the Lambert-93 grid for France, and the flight lies near 30 N, 100 E. The export
// must fail as a whole, not write coordinates far outside the area for which the grid is defined.
TEST_F(HandFlight, ASystemThatDoesNotCoverTheFlightWritesNothing) {
    const ExportOptions o{ExportFormat::Odm, AltitudeColumn::Alt, false, HeightDatum::Msl, "EPSG:2154", {}, {}};
    EXPECT_THROW(exportPairs(survey_, check(), o), Failure);
}

// Each layout is stopped by what breaks its own lines: the space splits a name in ODM's geo.txt,
// the comma splits it in both CSV files, and the leading # is refused for Pix4D alone. The photos
// still match, since the pairing goes by time and not by name.
TEST_F(HandFlight, ExportsRefuseNamesTheLayoutCannotHold) {
    std::filesystem::rename(dir_.path() / "DSC00003.JPG", dir_.path() / "DSC 00003.JPG");
    std::filesystem::rename(dir_.path() / "DSC00005.JPG", dir_.path() / "DSC,00005.JPG");
    std::filesystem::rename(dir_.path() / "DSC00002.JPG", dir_.path() / "#DSC00002.JPG");
    const FlightReport r = check();
    ASSERT_EQ(r.matched, 5);
    const auto failure = [&](ExportFormat f) {
        try {
            exportPairs(survey_, r, {f, AltitudeColumn::Alt, false});
        } catch (const CheckFailure& e) {
            return e.english();
        }
        // Reached when the export goes through; the text differs from every expected message, so a
        // missing refusal fails the comparison.
        return std::string("no failure");
    };
    EXPECT_EQ(failure(ExportFormat::Odm),
              "These photo names cannot be written in geo.txt (names with a space, a tab or a line break): DSC 00003.JPG");
    EXPECT_EQ(failure(ExportFormat::Pix4d), "These photo names cannot be written in the Pix4D file (names with a comma or a "
                                            "line break): #DSC00002.JPG, DSC,00005.JPG");
    EXPECT_EQ(failure(ExportFormat::Metashape),
              "These photo names cannot be written in the Metashape file (names with a comma or a line break): DSC,00005.JPG");
}

// With Lat as the third field after CAM instead of the fourth, a reader that counted fields by the
// newer format would write wrong values here without any error.
TEST_F(HandFlight, ColumnsComeByNameAndMissingOnesAreSaid) {
    // The format before 2015 has no RelAlt; its columns stand elsewhere.
    survey_.LogFormats.clear();
    survey_.LogFormats.define(*parseFmtLine("FMT, 136, 35, CAM, IHLLeccC, GPSTime,GPSWeek,Lat,Lng,Alt,Roll,Pitch,Yaw"));
    survey_.ReadLines = "CAM, 200000000, 2300, 30.3484544, 100.004582, 572.21, -3.80, 3.80, 272.36\r\n";
    CheckOptions o;
    // A single trigger could be laid on any of the six photos, so the offset has to be given. With
    // 28801.250 s the trigger at 07:33:02.000 falls on the camera time 15:33:03.250, that of
    // DSC00002.
    o.offset = Micros{28'801'250'000};
    const FlightReport r = check(o);
    ASSERT_EQ(r.matched, 1);
    EXPECT_EQ(exportPairs(survey_, r, {ExportFormat::Pix4d, AltitudeColumn::Alt, true}),
              "DSC00002.JPG,30.3484544,100.004582,572.21,272.36,3.80,-3.80\n");
    // The old format has no RelAlt. Asking for it must fail and not fall back on another altitude,
    // which would be off by the height of the home point.
    EXPECT_THROW(exportPairs(survey_, r, {ExportFormat::Pix4d, AltitudeColumn::RelAlt, false}), Failure);
}

// The three surveys lack one thing each, in the order in which a check needs them: lines, then a
// format for them, then the time columns in that format. Each message must name the first thing
// missing.
TEST_F(HandFlight, FailuresSayWhatIsMissing) {
    const auto message = [&](const Survey& s) {
        try {
            CheckOptions o;
            o.photoDir = dir_.path().string();
            checkFlight(s, o);
        } catch (const CheckFailure& e) {
            // The window's error box shows the Chinese (code page 936), the command line the English.
            return e.english();
        }
        return std::string("no failure");
    };
    Survey none;
    EXPECT_EQ(message(none), "No trigger lines have been read: run the fast read on a log first");
    try {
        // The options name no photo folder, and the missing trigger lines are reported all the
        // same.
        checkFlight(none, {});
    } catch (const Failure& e) {
        // message() holds code page 936 bytes and this source UTF-8, so the text is converted
        // before it is compared.
        EXPECT_EQ(cp936ToUtf8(e.message()), "尚未读取触发行：请先对日志快速读取");
    }
    Survey noFmt;
    noFmt.ReadLines = kLines;
    EXPECT_EQ(message(noFmt), "The log has no FMT line for CAM: its columns are unknown");
    Survey noTime;
    noTime.ReadLines = kLines;
    noTime.LogFormats.define(*parseFmtLine("FMT, 136, 20, CAM, QLL, TimeUS,Lat,Lng"));
    EXPECT_EQ(message(noTime), "The CAM lines have no GPSTime and GPSWeek columns");
}

TEST_F(HandFlight, LinesWithoutAGpsFixAreCountedNotChecked) {
    survey_.ReadLines = std::string("CAM, 59000000, 0, 0, 0, 0, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00\r\n") + kLines;
    const FlightReport r = check();
    EXPECT_EQ(r.untimedTriggers, 1);
    ASSERT_EQ(r.triggers.size(), 6u);
    EXPECT_EQ(r.triggers[0].line, 2);  // lines keep their numbers among the kept lines
    EXPECT_EQ(r.matched, 5);
    EXPECT_NE(reportText(r).find("Triggers: 6 (and 1 kept line without a GPS time)\n"), std::string::npos) << reportText(r);
}

// GPS times that name no instant (a week past 16 bits, a time past the week's end, values
// that overflowed the arithmetic before) are counted and left out like lines without a fix;
// the edges of the range are kept.
TEST_F(HandFlight, GpsTimesOutOfRangeAreCountedNotChecked) {
    // The bounds are tested from both sides: week 65535 is kept and 65536 not; 604799999 ms is the
    // last of a week of 7 x 86400 s and 604800000 already belongs to the next.
    const struct {
        const char* time;
        const char* week;
        bool kept;
    } rows[] = {
        {"200000000", "65536", false},        {"200000000", "15000000", false},
        {"604800000", "2300", false},         {"9200000000000000", "2300", false},
        {"-1", "2300", false},                {"200000000", "-2300", false},
        {"9223372036854775807", "2300", false}, {"200000000", "9223372036854775807", false},
        {"604799999", "2300", true},          {"0", "65535", true},
        {"0", "1", true},
    };
    for (const auto& row : rows) {
        // The row under test stands before the six good lines, which have to be read as usual. A
        // refused row gives 1 untimed and 6 triggers, a kept one 0 and 7, however far its instant
        // lies from the flight.
        survey_.ReadLines = std::string("CAM, 59000000, ") + row.time + ", " + row.week +
                            ", 30.3, 100.0, 572.21, 200.76, 571.64, -3.80, 3.80, 272.36\r\n" + kLines;
        const FlightReport r = check();
        EXPECT_EQ(r.untimedTriggers, row.kept ? 0 : 1) << row.time << " " << row.week;
        EXPECT_EQ(r.triggers.size(), row.kept ? 7u : 6u) << row.time << " " << row.week;
    }
}

// This flight has one clear offset, so the flag is set by hand. Both ways of writing positions
// must refuse an undecided report themselves, even when it holds pairs, and not leave that to the
// caller.
TEST_F(HandFlight, AmbiguousOffsetRefusesPairingAndExports) {
    FlightReport r = check();
    r.ambiguous = true;
    EXPECT_THROW(pairByTime(survey_, r), Failure);
    EXPECT_THROW(exportPairs(survey_, r, {}), Failure);
}

// A synthetic flight written to a folder with its photos, the survey as the fast read of its
// log leaves it, and the options that check that folder.
struct WrittenFlight {
    // The members are initialised in the order of their declaration before the body runs, so the
    // folder exists when the photos are written to it. options names that folder only by its path:
    // the struct has to live as long as checks are run on it.
    explicit WrittenFlight(const synth::Scenario& sc) : flight(synth::makeFlight(sc)) {
        synth::writeFlight(flight, dir.path().string());
        for (const auto& l : flight.fmtLines) survey.LogFormats.define(*parseFmtLine(l));
        survey.ReadLines = flight.keptLines;
        options.photoDir = dir.path().string();
    }

    synth::Flight flight;
    testing::TempFolder dir;
    Survey survey;
    CheckOptions options;
};

// Two cameras: each instance checked on its own, by default the one with most lines.
TEST(SeveralCameras, OneInstanceAtATime) {
    // The photos belong to camera 1, which has 60 lines to the 20 of camera 2. The first check
    // leaves the camera open and must settle on 1; a camera that the log does not have is a
    // failure, not an empty report.
    synth::Scenario sc;
    sc.severalCameras = true;
    sc.triggers = 60;
    WrittenFlight flight(sc);
    const Survey& s = flight.survey;
    CheckOptions& o = flight.options;
    const FlightReport first = checkFlight(s, o);
    EXPECT_EQ(first.cameras, (std::vector<int>{1, 2}));
    EXPECT_EQ(first.camera, 1);
    EXPECT_EQ(first.triggers.size(), 60u);
    EXPECT_EQ(first.matched, 60);
    EXPECT_NE(reportText(first).find("Cameras in the log: 1, 2; checked: 1\n"), std::string::npos);
    o.camera = 2;
    const FlightReport second = checkFlight(s, o);
    EXPECT_EQ(second.camera, 2);
    EXPECT_EQ(second.triggers.size(), 20u);
    o.camera = 3;
    EXPECT_THROW(checkFlight(s, o), Failure);
}

// The callback raises the flag while photo 10 is reported, and the check must see it before it
// reports another: 10 calls, not 11. It ends in CheckCancelled, so no half-read report reaches the
// caller. The total is the full 30 from the start, as a progress bar needs it.
TEST(CheckProgressAndCancel, ReportsEachPhotoAndStopsWhenAsked) {
    synth::Scenario sc;
    sc.triggers = 30;
    WrittenFlight flight(sc);
    const Survey& s = flight.survey;
    CheckOptions& o = flight.options;
    std::atomic<bool> cancel{false};
    int calls = 0, lastTotal = 0;
    CheckProgress progress;
    progress.onPhotos = [&](int done, int total) {
        ++calls, lastTotal = total;
        if (done == 10) cancel = true;
    };
    // Only the address is handed over, so the flag must outlive the check; being atomic, it may
    // also be set from another thread.
    progress.cancel = &cancel;
    EXPECT_THROW(checkFlight(s, o, progress), CheckCancelled);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(lastTotal, 30);
}

}  // namespace
}  // namespace morvane::check

namespace morvane::check {
namespace {

// What the report says in the cases a pilot must act on: a line logged twice, triggers left
// over after the last photo, no photo with a time.
TEST_F(HandFlight, DuplicatedLineIsSetApartAndNamed) {
    // Line 4 logged again 1 ms later.
    std::string lines = kLines;
    const size_t fifth = lines.find("CAM, 68800000");
    lines.insert(fifth, "CAM, 67801000, 200007801, 2300, 30.3491044, 100.00461, 573.00, 201.55, 572.43, 1.10, 0.20, 92.30\r\n");
    survey_.ReadLines = lines;
    const FlightReport r = check();
    EXPECT_EQ(r.matched, 5);
    ASSERT_EQ(r.triggers.size(), 7u);
    EXPECT_TRUE(r.triggers[4].close);
    EXPECT_EQ(r.triggers[3].photo, 3);  // the first of the two keeps its photo
    const std::string text = reportText(r);
    EXPECT_NE(text.find("one event logged twice; not paired):\n  line ? (kept line 5)\n"), std::string::npos) << text;
    // The missed trigger is still the only one listed without a photo; a copy counted there would
    // send the pilot looking for a photo that was never due.
    EXPECT_EQ(text.find("Triggers without a photo (2)"), std::string::npos) << text;
}

TEST(LeftoverTriggers, AfterTheLastPhotoAreSaid) {
    synth::Scenario sc;
    // Without its last photo a flight at even intervals fits two offsets equally well, the 39
    // photos on triggers 1 to 39 or on 2 to 40. The assertion on ambiguous makes sure that this
    // flight has only one answer before its verdict is compared.
    sc.triggers = 40, sc.legLength = 10, sc.missLast = true;
    WrittenFlight flight(sc);
    const FlightReport r = checkFlight(flight.survey, flight.options);
    ASSERT_FALSE(r.ambiguous);
    EXPECT_EQ(r.matched, 39);
    // The spare trigger comes after the last photo, so the n-th photo still belongs to the n-th
    // trigger. The verdict must not call the order wrong, only warn of the one line at the end
    // that repeats a name.
    EXPECT_EQ(verdictOf(r), "Every photo has its trigger; no photo for 1 trigger after the last one: pairing by order puts "
                            "every photo right, but in its last 1 line the last photo's name is repeated (as 加照片 "
                            "does): delete them; or pair by time (--pair-by-time).");
}

// The same six names are written again without EXIF. With no time to go by there is no evidence
// against the pairing by order either, so the report must not claim that it would be wrong.
TEST_F(HandFlight, NoPhotoWithATimeChecksNothing) {
    for (const PhotoSpec& p : kPhotos) dir_.write(p.name, synth::jpegWithExif(std::nullopt));
    const FlightReport r = check();
    EXPECT_EQ(r.matched, 0);
    EXPECT_EQ(verdictOf(r), "No photo has a readable time: nothing can be checked.");
    EXPECT_EQ(reportText(r).find("pairing by order would be wrong"), std::string::npos);
}

}  // namespace
}  // namespace morvane::check

namespace morvane::check {
namespace {

// An uncertain pair is listed but never written: not in the pairing by time, not in an export.
TEST_F(HandFlight, UncertainPairIsKeptOutOfThePairingAndTheExports) {
    // The pairing by time writes the columns chosen here: Lat, Lng and Alt.
    for (int n : {4, 5, 6}) survey_.CamSetV[n] = 1;
    FlightReport r = check();
    // uncertainWith is the index of the other photo that may belong to the trigger: here
    // photos[0], DSC00001, against photos[2], DSC00003. The count in the report is a separate
    // field, so both are set to keep the report consistent.
    r.photos[2].uncertainWith = 0;
    ++r.uncertain;
    EXPECT_FALSE(r.allMatched());
    EXPECT_EQ(pairByTime(survey_, r).find("DSC00003.JPG"), std::string::npos);
    // Only the uncertain photo drops out; the pairs after it keep their own triggers and do not
    // move up into the gap.
    EXPECT_NE(pairByTime(survey_, r).find("DSC00004.JPG"), std::string::npos);
    EXPECT_EQ(exportPairs(survey_, r, {}).find("DSC00003.JPG"), std::string::npos);
    EXPECT_NE(reportText(r).find("Uncertain pairs (times cannot tell which it is; left out of the pairing and the exports):\n"
                                 "  line ? (kept line 2): DSC00003.JPG or DSC00001.JPG\n"),
              std::string::npos)
        << reportText(r);
}

}  // namespace
}  // namespace morvane::check
