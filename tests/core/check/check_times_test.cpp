// Trigger times from GPS week and milliseconds (leap seconds at their boundaries), and
// photo times from EXIF: both byte orders, missing and broken tags, JPEG files with and
// without the segment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/check/gps_time.h"
#include "core/check/photo_exif.h"
#include "core/check/report_text.h"
#include "tests/support/temp_folder.h"
#include "tests/support/check_flight_synth.h"

namespace morvane::check {
namespace {

using namespace std::chrono;

// Week and milliseconds count on the GPS scale, which has no leap seconds; the expected text is
// UTC to the microsecond.
struct GpsCase {
    int64_t week, ms;
    const char* utc;
};

class GpsToUtc : public ::testing::TestWithParam<GpsCase> {};

TEST_P(GpsToUtc, GivesUtcWithTheLeapSecondsOfTheDate) {
    const UtcTime t = gpsToUtc(GetParam().week, GetParam().ms);
    // What is left after the whole second, in microseconds. floor, unlike a cast, would keep it
    // from going negative for times before 1970.
    const int64_t us = (t - floor<seconds>(t)).count();
    char frac[16];
    std::snprintf(frac, sizeof frac, "%06lld", static_cast<long long>(us));
    // Only the first 19 characters, date and time to the second, are taken from timeText. The six
    // digits are added here, because its milliseconds could not tell .999999 from .999000.
    EXPECT_EQ(timeText(floor<seconds>(t)).substr(0, 19) + "." + frac, GetParam().utc);
}

// Week 1930 begins at 2017-01-01 00:00:00 on the GPS scale. At 16999 ms, taking off 17 s gives
// 23:59:59.999; from 17000 to 17999 ms the leap second is running and the result is held at the
// last microsecond of the old year; at 18000 ms, taking off 18 s gives midnight. In week 1851 the
// same happens three days in (259200000 ms), with 16 and 17 s, so 259216500 falls inside the leap
// second.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, GpsToUtc,
    ::testing::Values(GpsCase{0, 0, "1980-01-06 00:00:00.000000"},
                      // The sample line of the settings dialog: 18 s since 2017.
                      GpsCase{1946, 282674400, "2017-04-26 06:30:56.400000"},
                      GpsCase{2300, 200000000, "2024-02-06 07:33:02.000000"},
                      // 2017-01-01: 17 s before, 18 s after; 23:59:60 has no value of its own.
                      GpsCase{1930, 16999, "2016-12-31 23:59:59.999000"},
                      GpsCase{1930, 17000, "2016-12-31 23:59:59.999999"},
                      GpsCase{1930, 17999, "2016-12-31 23:59:59.999999"},
                      GpsCase{1930, 18000, "2017-01-01 00:00:00.000000"},
                      // 2015-07-01: 16 s before, 17 after.
                      GpsCase{1851, 259215999, "2015-06-30 23:59:59.999000"},
                      GpsCase{1851, 259216500, "2015-06-30 23:59:59.999999"},
                      GpsCase{1851, 259217000, "2015-07-01 00:00:00.000000"}));

TEST(LeapSeconds, CountAtTheirDates) {
    EXPECT_EQ(leapSecondsAt(UtcTime{sys_days{year{1980} / January / 6}}), 0);
    // One microsecond before midnight still has the old count, so the step falls exactly on the
    // date.
    EXPECT_EQ(leapSecondsAt(UtcTime{sys_days{year{2017} / January / 1}} - Micros{1}), 17);
    EXPECT_EQ(leapSecondsAt(UtcTime{sys_days{year{2017} / January / 1}}), 18);
    // A date after the last step keeps its count; a leap second brought in before this date would
    // change the expected number.
    EXPECT_EQ(leapSecondsAt(UtcTime{sys_days{year{2026} / December / 24}}), 18);
}

// Takes the payload alone, from "Exif" on, without the marker and length that a JPEG file puts
// before it. The size is passed along because payloads contain zero bytes.
PhotoExif exifOf(const std::string& payload) {
    return exifOfSegment(reinterpret_cast<const unsigned char*>(payload.data()), payload.size());
}

class ByteOrders : public ::testing::TestWithParam<bool> {};

TEST_P(ByteOrders, ReadTimeSubSecZoneAndGps) {
    synth::ExifTimes x;
    x.dateTime = "2024:02:06 15:33:03";
    x.subSec = "25";
    x.offset = "+08:00";
    // EXIF keeps these values unsigned, with the sign in separate reference tags, so negative ones
    // show that those tags are read too.
    x.lat = -33.5, x.lng = -70.25, x.alt = -12.5;
    x.bigEndian = GetParam();
    const PhotoExif e = exifOf(synth::exifPayload(x));
    ASSERT_TRUE(e.time);
    // The time stays the camera's local one: the +08:00 is reported in zone and not taken off.
    // SubSec "25" is a decimal fraction, 0.25 s, not 25 ms.
    EXPECT_EQ(timeText(*e.time), "2024-02-06 15:33:03.250");
    EXPECT_EQ(e.subSecDigits, 2);
    EXPECT_EQ(e.zone, Micros{hours{8}});
    ASSERT_TRUE(e.gpsLat && e.gpsLng && e.gpsAlt);
    EXPECT_NEAR(*e.gpsLat, -33.5, 1e-6);
    EXPECT_NEAR(*e.gpsLng, -70.25, 1e-6);
    EXPECT_NEAR(*e.gpsAlt, -12.5, 1e-6);
    EXPECT_TRUE(e.problem.empty());
}

// MM and II are the byte order marks of the TIFF header, big and little endian.
INSTANTIATE_TEST_SUITE_P(Exif, ByteOrders, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "MM" : "II"; });

// A tag set to nullopt is left out of the payload, which differs from one present but blank or
// malformed.
struct TagCase {
    const char* label;
    std::optional<std::string> dateTime, subSec;
    const char* time;  // nullptr: no time
    int digits;
};

class ExifTags : public ::testing::TestWithParam<TagCase> {};

TEST_P(ExifTags, TakeWhatIsThereAndGuessNothing) {
    const TagCase& c = GetParam();
    synth::ExifTimes x;
    x.dateTime = c.dateTime;
    x.subSec = c.subSec;
    const PhotoExif e = exifOf(synth::exifPayload(x));
    // A payload without a usable time must say why, and there is then no time to compare.
    if (!c.time) {
        EXPECT_FALSE(e.time);
        EXPECT_FALSE(e.problem.empty());
        return;
    }
    ASSERT_TRUE(e.time) << e.problem;
    EXPECT_EQ(timeText(*e.time), c.time);
    EXPECT_EQ(e.subSecDigits, c.digits);
}

// SubSec digits count from the left, so "07" is 0.070 s. Of seven digits six are kept, which reach
// the microsecond, and the text shows three of them. A SubSec that is not digits costs only the
// fraction, while a date that does not exist, such as 30 February, costs the whole time.
INSTANTIATE_TEST_SUITE_P(
    Exif, ExifTags,
    ::testing::Values(TagCase{"NoSubSec", "2024:02:06 15:33:03", std::nullopt, "2024-02-06 15:33:03.000", 0},
                      TagCase{"OneDigit", "2024:02:06 15:33:03", "5", "2024-02-06 15:33:03.500", 1},
                      TagCase{"SevenDigits", "2024:02:06 15:33:03", "1234567", "2024-02-06 15:33:03.123", 6},
                      TagCase{"SubSecNotDigits", "2024:02:06 15:33:03", "ab", "2024-02-06 15:33:03.000", 0},
                      TagCase{"DashedDate", "2024-02-06 15:33:03", std::nullopt, "2024-02-06 15:33:03.000", 0},
                      TagCase{"NeverSetClock", "2000:01:01 00:10:00", "07", "2000-01-01 00:10:00.070", 2},
                      TagCase{"NoTime", std::nullopt, "25", nullptr, 0},
                      TagCase{"BlankTime", "    :  :     :  :  ", std::nullopt, nullptr, 0},
                      TagCase{"BadMonth", "2024:13:06 15:33:03", std::nullopt, nullptr, 0},
                      TagCase{"Feb30", "2024:02:30 15:33:03", std::nullopt, nullptr, 0},
                      TagCase{"Short", "2024:02:06 15:33", std::nullopt, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.label); });

TEST(ExifSegment, CorruptPayloadsGiveNoTimeAndNoCrash) {
    synth::ExifTimes x;
    x.dateTime = "2024:02:06 15:33:03";
    const std::string good = synth::exifPayload(x);
    // Explicit lengths keep the zero bytes that a plain literal would end at. The offset in the II
    // case is 0x7FFFFFFF in a payload of 14 bytes: adding to it in signed 32 bits would overflow,
    // so a bounds check must not do that.
    std::vector<std::string> bad = {
        "",
        std::string("Exif\0\0", 6),
        std::string("Exif\0\0", 6) + "XX*\0\0\0\0\x08",                          // no byte order
        std::string("Exif\0\0", 6) + std::string("II*\0\xff\xff\xff\x7f", 8),    // IFD beyond the end
        good.substr(0, good.size() / 2),                                          // cut short
        "JFIF" + good,                                                             // not an Exif payload
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        const PhotoExif e = exifOf(bad[i]);
        EXPECT_FALSE(e.time) << "case " << i;
        EXPECT_FALSE(e.problem.empty()) << "case " << i;
    }
    // Every byte flipped in turn: whatever it reads, it never reads out of bounds (the
    // sanitized build checks that) and a time it gives is a valid one.
    for (size_t i = 6; i < good.size(); ++i) {
        // A fresh copy each time, so one byte is wrong at once and the rest still leads the parser
        // deep into the structure.
        std::string b = good;
        b[i] = static_cast<char>(b[i] ^ 0xFF);
        const PhotoExif e = exifOf(b);
        // Either outcome is allowed, but a time and a problem must not come together.
        if (e.time) {
            EXPECT_TRUE(e.problem.empty());
        }
    }
}

TEST(ExifFile, ReadsOnlyTheApp1SegmentOfAJpeg) {
    testing::TempFolder dir;
    synth::ExifTimes x;
    x.dateTime = "2024:02:06 15:33:03";
    x.subSec = "25";
    const std::string payload = synth::exifPayload(x);
    // The segment length is two bytes, high byte first, and counts itself but not the marker,
    // hence the + 2. This holds for payloads up to 65533 bytes.
    const std::string app1 = std::string("\xFF\xE1") + static_cast<char>((payload.size() + 2) >> 8) +
                             static_cast<char>((payload.size() + 2) & 0xFF) + payload;
    const std::string app0 = std::string("\xFF\xE0\x00\x10JFIF\x00\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    // An APP1 segment that is not Exif: length 10 is two bytes of its own and eight of text. The
    // search must step over it to the next APP1 and not give up.
    const std::string xmp = std::string("\xFF\xE1\x00\x0Ahttp://x", 12);
    const std::string soi = "\xFF\xD8";
    const std::string body = synth::tinyJpegBody();

    struct FileCase {
        const char* name;
        std::string bytes;
        bool hasTime;
    };
    // The cases without a time cover a search that must stop at the scan data, a wrong file
    // signature, and a segment whose stated length runs past the end of the file.
    const FileCase cases[] = {
        {"plain.jpg", synth::jpegWithExif(x), true},
        {"jfif-first.jpg", soi + app0 + app1 + body, true},
        {"xmp-first.jpg", soi + xmp + app1 + body, true},
        {"big.jpg", synth::jpegWithExif(x, 4 << 20), true},
        {"no-exif.jpg", soi + app0 + body, false},
        {"exif-after-scan.jpg", soi + body + app1, false},
        {"not-jpeg.jpg", "GIF89a" + payload, false},
        {"cut-in-app1.jpg", (soi + app1).substr(0, 40), false},
        {"empty.jpg", "", false},
    };
    for (const FileCase& c : cases) {
        const PhotoExif e = readPhotoExif(dir.write(c.name, c.bytes).string());
        EXPECT_EQ(e.time.has_value(), c.hasTime) << c.name << ": " << e.problem;
        if (c.hasTime) {
            EXPECT_EQ(timeText(*e.time), "2024-02-06 15:33:03.250") << c.name;
        }
    }
    // A file that cannot be opened is reported in problem like any other failure. Only the first
    // 12 characters are compared, leaving the rest of the message free.
    EXPECT_EQ(readPhotoExif((dir.path() / "missing.jpg").string()).problem.substr(0, 12), "cannot open:");
}

// Fill bytes before a marker are passed over in blocks: a file of "FF D8" and megabytes of
// fill costs a read per block, not one per byte; segments after fill are still found.
TEST(ExifFile, FillBytesAreReadInBlocks) {
    synth::ExifTimes x;
    x.dateTime = "2024:02:06 15:33:03";
    const std::string payload = synth::exifPayload(x);
    const std::string app1 = std::string("\xFF\xE1") + static_cast<char>((payload.size() + 2) >> 8) +
                             static_cast<char>((payload.size() + 2) & 0xFF) + payload;
    const std::string fill(20 << 20, '\xFF');
    for (const bool withExif : {false, true}) {
        // The marker code is the first byte after the run that is not FF, so the segment's own FF
        // simply joins the fill. Without the segment the fill runs to the end of the file, where
        // the search must stop and find nothing.
        const std::string file = "\xFF\xD8" + fill + (withExif ? app1 : std::string());
        int reads = 0;
        std::string problem;
        // The reader copies up to n bytes from the offset and returns how many it gave: fewer near
        // the end, zero at or past it.
        const auto segment = findExifSegment(
            [&](int64_t offset, unsigned char* out, size_t n) {
                ++reads;
                // Must come before the subtraction below, which would wrap to a huge size for an
                // offset past the end.
                if (offset >= static_cast<int64_t>(file.size())) return size_t{0};
                n = std::min(n, file.size() - static_cast<size_t>(offset));
                std::memcpy(out, file.data() + offset, n);
                return n;
            },
            &problem);
        EXPECT_EQ(segment.has_value(), withExif) << problem;
        // 20 MiB in fewer than 1000 reads means about 21 kB or more per read on average.
        EXPECT_LT(reads, 1000) << withExif;
    }
}

}  // namespace
}  // namespace morvane::check
