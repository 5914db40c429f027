// A keyword whose format changes in the middle of a log, binary (the type redefined, or
// another type of the same name) or text (a later FMT line): the check and the preview read
// each line by the format in force where it stands, and one field list is refused.
#include <gtest/gtest.h>

#include <string>

#include "core/check/gps_accuracy.h"
#include "core/check/trigger_lines.h"
#include "core/geotag/matched_positions.h"
#include "core/survey/format_in_force.h"
#include "core/flightlog/log_read.h"
#include "tests/support/binary_log_builder.h"
#include "tests/support/byte_sources.h"

namespace morvane {
namespace {

using testing::BinaryLogBuilder;
using testing::le;

// CAM, 2 lines with Lat,Lng first, then 2 with Alt,RelAlt before Lat,Lng.
std::string changingLog(bool sameType) {
    const auto first = [](uint64_t t, int32_t lat, int32_t lng) {
        return le<uint64_t>(t) + le<uint32_t>(200000000) + le<uint16_t>(2300) + le<int32_t>(lat) + le<int32_t>(lng);
    };
    const auto second = [](uint64_t t, int32_t alt, int32_t lat, int32_t lng) {
        return le<uint64_t>(t) + le<uint32_t>(200000000) + le<uint16_t>(2300) + le<int32_t>(alt) + le<int32_t>(alt) +
               le<int32_t>(lat) + le<int32_t>(lng);
    };
    BinaryLogBuilder b;
    b.fmt(140, 25, "CAM", "QIHLL", "TimeUS,GPSTime,GPSWeek,Lat,Lng");
    b.msg(140, first(1, 303484544, 1000045820)).msg(140, first(2, 303484545, 1000045821));
    const uint8_t type = sameType ? 140 : 141;
    b.fmt(type, 33, "CAM", "QIHeeLL", "TimeUS,GPSTime,GPSWeek,Alt,RelAlt,Lat,Lng");
    b.msg(type, second(3, 57221, 303484546, 1000045822)).msg(type, second(4, 57222, 303484547, 1000045823));
    return b.bytes;
}

Survey readSurvey(const std::string& log) {
    Survey s;
    testing::ChunkedSource source(log, 1 << 20);
    s.ReadLines = readLog(source, {"CAM", false}, {}, &s.LogFormats).kept;
    return s;
}

class FormatChange : public ::testing::TestWithParam<bool> {};

TEST_P(FormatChange, TheCheckReadsEachLineByItsOwnFormat) {
    const Survey s = readSurvey(changingLog(GetParam()));
    const check::TriggerLog log = check::readTriggers(s);
    ASSERT_EQ(log.rows.size(), 4u);
    EXPECT_EQ(log.rows[0].lat, "30.3484544");
    EXPECT_EQ(log.rows[0].lng, "100.004582");
    EXPECT_EQ(log.rows[1].lat, "30.3484545");
    EXPECT_EQ(log.rows[2].lat, "30.3484546");
    EXPECT_EQ(log.rows[2].alt, "572.21");
    EXPECT_EQ(log.rows[0].alt, "");  // the first format has no Alt
    // The preview names the first line's columns.
    ASSERT_NE(formatOfFirstLine(s, "CAM"), nullptr);
    EXPECT_EQ(formatOfFirstLine(s, "CAM")->format, "QIHLL");
}

TEST_P(FormatChange, OneFieldListIsRefusedNamingBothFormats) {
    const Survey s = readSurvey(changingLog(GetParam()));
    EXPECT_EQ(formatChangeText(s, "CAM").value_or("none"),
              "CAM changes its format in the log: QIHLL (TimeUS,GPSTime,GPSWeek,Lat,Lng) for lines 1-2; "
              "QIHeeLL (TimeUS,GPSTime,GPSWeek,Alt,RelAlt,Lat,Lng) for lines 3-4");
}

INSTANTIATE_TEST_SUITE_P(Redefinitions, FormatChange, ::testing::Values(true, false),
                         [](const auto& info) { return std::string(info.param ? "SameType" : "AnotherTypeOfTheName"); });

TEST(FormatChange, ATextLogsLaterFmtLineHoldsFromWhereItStands) {
    const Survey s = readSurvey(
        "FMT, 140, 25, CAM, QIHLL, TimeUS,GPSTime,GPSWeek,Lat,Lng\r\n"
        "CAM, 1, 200000000, 2300, 30.1, 100.1\r\n"
        "FMT, 140, 33, CAM, QIHeeLL, TimeUS,GPSTime,GPSWeek,Alt,RelAlt,Lat,Lng\r\n"
        "CAM, 2, 200000000, 2300, 572.21, 200.00, 30.2, 100.2\r\n");
    const check::TriggerLog log = check::readTriggers(s);
    ASSERT_EQ(log.rows.size(), 2u);
    EXPECT_EQ(log.rows[0].lat, "30.1");
    EXPECT_EQ(log.rows[1].lat, "30.2");
    EXPECT_TRUE(formatChangeText(s, "CAM"));
    // The same format defined twice is no change.
    const Survey same = readSurvey(
        "FMT, 140, 25, CAM, QIHLL, TimeUS,GPSTime,GPSWeek,Lat,Lng\r\nCAM, 1, 2, 3, 4, 5\r\n"
        "FMT, 140, 25, CAM, QIHLL, TimeUS,GPSTime,GPSWeek,Lat,Lng\r\nCAM, 1, 2, 3, 4, 5\r\n");
    EXPECT_FALSE(formatChangeText(same, "CAM"));
}

// A text log whose CAM lines lose TimeUS and move Lat, Lng and Alt at a later FMT line: the
// photos' positions and their accuracies come from each line's own format, as the check's.
class LaterFormat : public ::testing::Test {
protected:
    LaterFormat()
        : survey(readSurvey("FMT, 140, 21, CAM, IHLLe, GPSTime,GPSWeek,Lat,Lng,Alt\r\n"
                            "CAM, 200000000, 2300, 30.1, 100.1, 571.00\r\n"
                            "FMT, 140, 29, CAM, QIHeLL, TimeUS,GPSTime,GPSWeek,Alt,Lat,Lng\r\n"
                            "CAM, 5000000, 200001000, 2300, 572.00, 30.2, 100.2\r\n")) {
        const check::TriggerLog log = check::readTriggers(survey);
        report.triggers = log.rows;
        for (size_t i = 0; i < report.triggers.size(); ++i) {
            report.triggers[i].photo = static_cast<int>(i);
            check::PhotoRow photo;
            photo.name = "IMG_" + std::to_string(i) + ".JPG";
            photo.trigger = static_cast<int>(i);
            report.photos.push_back(photo);
        }
    }

    Survey survey;
    check::FlightReport report;
};

TEST_F(LaterFormat, ThePhotosPositionsComeFromEachLinesOwnFormat) {
    ASSERT_EQ(report.triggers.size(), 2u);
    const std::vector<geotag::PhotoPosition> p = geotag::matchedPositions(survey, report, check::AltitudeColumn::Alt);
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].position.lat, "30.1");
    EXPECT_EQ(p[0].position.lng, "100.1");
    EXPECT_EQ(p[0].position.alt, "571.00");
    EXPECT_EQ(p[1].position.lat, "30.2");
    EXPECT_EQ(p[1].position.alt, "572.00");
}

TEST_F(LaterFormat, AccuraciesGoByTimeUsOnlyWhereTheLinesFormatHasIt) {
    // The first line has no TimeUS: its accuracy comes by GPS time, which the second pass
    // must then read.
    EXPECT_TRUE(check::needsGpsTimes(survey));
    check::GpsAccuracyLog log;
    log.byTimeUs = {{5000000, {0.2, 0.3}}};
    log.byUtc = {{report.triggers[0].utc, {0.1, 0.15}}};
    const check::TriggerAccuracies a = check::accuracyForTriggers(survey, report, std::nullopt, log);
    ASSERT_EQ(a.byTrigger.size(), 2u);
    ASSERT_TRUE(a.byTrigger[0] && a.byTrigger[1]);
    EXPECT_EQ(a.byTrigger[0]->horizontal, 0.1);
    EXPECT_EQ(a.byTrigger[1]->horizontal, 0.2);
}

}  // namespace
}  // namespace morvane
