// The accuracy of each trigger from the log's GPA messages, read in a second pass: nearest
// by TimeUS, by GPS time where the trigger line has no TimeUS, the first receiver only, no
// value that a receiver logs when it knows none, nothing from too far away; and the
// user's accuracy over all of it.
#include <gtest/gtest.h>

#include <map>

#include "tests/support/byte_sources.h"
#include "core/check/flight_check.h"
#include "core/check/gps_accuracy.h"
#include "core/check/gps_time.h"
#include "tests/support/temp_folder.h"
#include "tests/support/check_flight_synth.h"

namespace morvane::check {
namespace {

const char* const kHeader =
    "FMT, 128, 89, FMT, BBnNZ, Type,Length,Name,Format,Columns\r\n"
    "FMT, 130, 45, GPS, QBIHBcLLefffB, TimeUS,Status,GMS,GWk,NSats,HDop,Lat,Lng,Alt,Spd,GCrs,VZ,U\r\n"
    "FMT, 137, 26, GPA, QCCCCBIH, TimeUS,VDop,HAcc,VAcc,SAcc,VV,SMS,Delta\r\n"
    "FMT, 138, 26, GPA2, QCCCCBIH, TimeUS,VDop,HAcc,VAcc,SAcc,VV,SMS,Delta\r\n";

// Fixes at TimeUS 10.0 s, 10.2 s and 20.0 s (GPS 200000000, 200000200, 200010000 ms of week
// 2300); between them the second receiver and a first-receiver GPA that knows nothing.
const char* const kFixes =
    "GPS, 10000000, 3, 200000000, 2300, 14, 0.72, 30.3484, 100.0045, 572.1, 8.1, 272.3, -0.1, 1\r\n"
    "GPA, 10000000, 0.92, 0.50, 0.80, 0.31, 1, 10000, 200\r\n"
    "GPA2, 10090000, 0.92, 3.00, 5.00, 0.31, 1, 10090, 200\r\n"
    "GPA, 10095000, 0.92, 0.00, 0.00, 0.31, 1, 10095, 200\r\n"
    "GPS, 10200000, 3, 200000200, 2300, 14, 0.72, 30.3484, 100.0045, 572.1, 8.1, 272.3, -0.1, 1\r\n"
    "GPA, 10200000, 0.92, 0.60, 0.90, 0.31, 1, 10200, 200\r\n"
    "GPS, 20000000, 3, 200010000, 2300, 14, 0.72, 30.3484, 100.0045, 572.1, 8.1, 272.3, -0.1, 1\r\n"
    "GPA, 20000000, 0.92, 0.70, 1.00, 0.31, 1, 20000, 200\r\n";

struct Era {
    const char* label;
    const char* fmt;
    const char* lines;  // at 10.09 s, 14.0 s and 19.99 s
};

// The first trigger's GPS time stands nearer to the second fix than its TimeUS does: where the
// line has a TimeUS, TimeUS decides.
const Era kEras[] = {
    {"TimeUS", "FMT, 136, 43, CAM, QIHLLeeeccC, TimeUS,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,Roll,Pitch,Yaw",
     "CAM, 10090000, 200000190, 2300, 30.3484544, 100.004582, 572.21, 200.76, 571.64, -3.80, 3.80, 272.36\r\n"
     "CAM, 14000000, 200004000, 2300, 30.3486544, 100.00459, 572.50, 201.05, 571.93, -2.10, 1.20, 272.40\r\n"
     "CAM, 19990000, 200009990, 2300, 30.3489544, 100.004601, 572.80, 201.35, 572.23, 0.50, -0.70, 272.10\r\n"},
    {"GpsTime", "FMT, 136, 35, CAM, IHLLeccC, GPSTime,GPSWeek,Lat,Lng,Alt,Roll,Pitch,Yaw",
     "CAM, 200000090, 2300, 30.3484544, 100.004582, 572.21, -3.80, 3.80, 272.36\r\n"
     "CAM, 200004000, 2300, 30.3486544, 100.00459, 572.50, -2.10, 1.20, 272.40\r\n"
     "CAM, 200009990, 2300, 30.3489544, 100.004601, 572.80, 0.50, -0.70, 272.10\r\n"},
};

class HandAccuracies : public ::testing::TestWithParam<Era> {
protected:
    void SetUp() override {
        survey_.LogFormats.define(*parseFmtLine(GetParam().fmt));
        survey_.ReadLines = GetParam().lines;
        const int64_t ms[] = {200000090, 200004000, 200009990};
        for (int i = 0; i < 3; ++i) {
            TriggerRow t;
            t.line = i + 1;
            t.utc = gpsToUtc(2300, ms[i]);
            t.photo = i;
            report_.triggers.push_back(t);
            PhotoRow p;
            p.trigger = i;
            report_.photos.push_back(p);
        }
        log_ = std::string(kHeader) + GetParam().fmt + "\r\n" + kFixes + GetParam().lines;
    }
    GpsAccuracyLog read() {
        testing::ChunkedSource source(log_, 7);
        return readGpsAccuracies(source);
    }
    Survey survey_;
    FlightReport report_;
    std::string log_;
};

TEST_P(HandAccuracies, NearestOfTheFirstReceiverWithinReach) {
    const GpsAccuracyLog log = read();
    EXPECT_EQ(log.byTimeUs.size(), 3u);  // GPA2 and the GPA of zeros are no samples
    EXPECT_EQ(log.byUtc.size(), 3u);
    const TriggerAccuracies a = accuracyForTriggers(survey_, report_, std::nullopt, log);
    EXPECT_EQ(a.source, AccuracySource::Log);
    ASSERT_EQ(a.byTrigger.size(), 3u);
    ASSERT_TRUE(a.byTrigger[0]);
    EXPECT_DOUBLE_EQ(a.byTrigger[0]->horizontal, 0.50);
    EXPECT_DOUBLE_EQ(a.byTrigger[0]->vertical, 0.80);
    EXPECT_FALSE(a.byTrigger[1]) << "the nearest fix is 3.8 s away";
    ASSERT_TRUE(a.byTrigger[2]);
    EXPECT_DOUBLE_EQ(a.byTrigger[2]->horizontal, 0.70);
    EXPECT_DOUBLE_EQ(a.byTrigger[2]->vertical, 1.00);
    EXPECT_EQ(a.matchedWith, 2);
    EXPECT_EQ(accuracySourceText(a), "the log's GPA messages (HAcc, VAcc): 2 of 3 photos");
    // The GPS messages are read only when a trigger line has no TimeUS.
    EXPECT_EQ(needsGpsTimes(survey_), std::string_view(GetParam().label) == "GpsTime");
    testing::ChunkedSource again(log_, 7);
    const GpsAccuracyLog gpaOnly = readGpsAccuracies(again, false);
    EXPECT_EQ(gpaOnly.byTimeUs.size(), 3u);
    EXPECT_TRUE(gpaOnly.byUtc.empty());
}

TEST_P(HandAccuracies, TheUsersAccuracyStandsForEveryPhoto) {
    const TriggerAccuracies a = accuracyForTriggers(survey_, report_, Accuracy{0.05, 0.1}, read());
    EXPECT_EQ(a.source, AccuracySource::Given);
    for (const auto& x : a.byTrigger) {
        ASSERT_TRUE(x);
        EXPECT_DOUBLE_EQ(x->horizontal, 0.05);
    }
    EXPECT_EQ(accuracySourceText(a), "given: 0.05 m horizontal, 0.1 m vertical");
}

INSTANTIATE_TEST_SUITE_P(Eras, HandAccuracies, ::testing::ValuesIn(kEras), [](const auto& info) { return info.param.label; });

TEST(NoAccuracies, TheReportSaysWhy) {
    FlightReport report;
    report.triggers.resize(2);
    Survey survey;
    const TriggerAccuracies none = accuracyForTriggers(survey, report, std::nullopt, GpsAccuracyLog{});
    EXPECT_EQ(none.source, AccuracySource::None);
    EXPECT_EQ(accuracySourceText(none), "none (the log has no GPA accuracies)");
    // GPA lines without an FMT line say nothing either: their columns are unknown.
    const std::string log = "GPA, 10000000, 0.92, 0.50, 0.80, 0.31, 1, 10000, 200\r\n";
    testing::ChunkedSource source(log, 64);
    EXPECT_TRUE(readGpsAccuracies(source).empty());
}

// GPA redefined in the log (the old layout, then the one with I): each message by the
// columns it was written under.
TEST(RedefinedAccuracies, EachMessageByItsOwnColumns) {
    const std::string log =
        "FMT, 137, 17, GPA, QCCC, TimeUS,VDop,HAcc,VAcc\r\n"
        "GPA, 10000000, 0.92, 0.50, 0.80\r\n"
        "FMT, 137, 18, GPA, QBCCC, TimeUS,I,VDop,HAcc,VAcc\r\n"
        "GPA, 20000000, 0, 0.92, 0.70, 1.00\r\n"
        "GPA, 20100000, 1, 0.92, 3.00, 5.00\r\n";
    testing::ChunkedSource source(log, 64);
    const GpsAccuracyLog read = readGpsAccuracies(source, false);
    ASSERT_EQ(read.byTimeUs.size(), 2u);  // the second receiver's is none
    EXPECT_EQ(read.byTimeUs[0].timeUs, 10000000);
    EXPECT_DOUBLE_EQ(read.byTimeUs[0].accuracy.horizontal, 0.50);
    EXPECT_DOUBLE_EQ(read.byTimeUs[0].accuracy.vertical, 0.80);
    EXPECT_EQ(read.byTimeUs[1].timeUs, 20000000);
    EXPECT_DOUBLE_EQ(read.byTimeUs[1].accuracy.horizontal, 0.70);
}

// The generator's flights: the first receiver's value at each GPS fix before the trigger,
// not the second receiver's and not the later one, in the old layout (GPA, GPA2) and the
// new (GPA with I).
class GeneratedAccuracies : public ::testing::TestWithParam<bool> {};

TEST_P(GeneratedAccuracies, EachPhotoGetsItsTriggersFix) {
    synth::Scenario sc;
    sc.triggers = 60;
    sc.missed = 2, sc.ground = 1;
    sc.severalCameras = GetParam();
    const synth::Flight flight = synth::makeFlight(sc);
    testing::TempFolder dir;
    synth::writeFlight(flight, dir.path().string());
    Survey survey;
    for (const auto& l : flight.fmtLines) survey.LogFormats.define(*parseFmtLine(l));
    survey.ReadLines = flight.keptLines;
    survey.LogFileName = (dir.path() / "flight.log").string();
    CheckOptions options;
    options.photoDir = dir.path().string();
    const FlightReport report = checkFlight(survey, options);
    const TriggerAccuracies a = accuracyForTriggers(survey, report, std::nullopt);
    EXPECT_EQ(a.source, AccuracySource::Log);
    std::map<std::string, const synth::Photo*> truth;
    for (const synth::Photo& p : flight.photos) truth[p.name] = &p;
    int checked = 0;
    for (const PhotoRow& p : report.photos) {
        if (p.trigger < 0) continue;
        const auto& got = a.byTrigger[static_cast<size_t>(p.trigger)];
        ASSERT_TRUE(got) << p.name;
        EXPECT_DOUBLE_EQ(got->horizontal, truth[p.name]->hAcc) << p.name;
        EXPECT_DOUBLE_EQ(got->vertical, truth[p.name]->vAcc) << p.name;
        ++checked;
    }
    EXPECT_EQ(checked, report.matched);
    EXPECT_EQ(a.matchedWith, report.matched);
}

INSTANTIATE_TEST_SUITE_P(Layouts, GeneratedAccuracies, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "GpaWithInstance" : "GpaAndGpa2"; });

}  // namespace
}  // namespace morvane::check
