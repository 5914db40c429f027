// exiftool reads what the geotagging wrote: the position, the height and the time to the
// log's precision, no warning that the original did not have, the Canon maker note (whose
// values it finds at their offsets from the TIFF header) and the thumbnail as before.
#include <gtest/gtest.h>

#include "core/geotag/tagged_photo.h"
#include "tests/support/exiftool_reader.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/geotag_photo_synth.h"

namespace morvane::geotag {
namespace {

using synth::PhotoShape;
using namespace std::chrono;

// Tags six synthesized JPEGs and lets exiftool, a reader independent of the tagging code, judge
// the result. Each case goes through gpsEntries, tagPhoto and a splice into the original bytes,
// and has to satisfy verifyTagged before exiftool sees it. Both versions are then written to a
// temporary folder and read, the untagged one giving the baseline for warnings and for the tags
// that must not change. Without exiftool the cases are skipped.
struct Case {
    const char* name;
    bool bigEndian;
    PhotoShape::Gps gps;
    size_t padding;
    GpsPosition position;
};

// Midnight UTC, so that utc minus kDay is the time of day. The cases stay within this one date,
// which the check of the stamp's date relies on: 86'399'999 ms is 23:59:59.999.
const check::UtcTime kDay{sys_days{year{2024} / February / 6}};
const Case kCases[] = {
    {"LittleEndian", false, PhotoShape::Gps::None, 0, {"30.3484544", "100.0045821", "572.21", kDay + milliseconds{27'182'345}}},
    {"BigEndian", true, PhotoShape::Gps::None, 0, {"-33.8567844", "-151.2152967", "-4.5", kDay + milliseconds{86'399'999}}},
    {"EmptyGpsPointer", false, PhotoShape::Gps::EmptyPointer, 0, {"0.0000001", "-0.0000001", "0", kDay}},
    {"BigEndianEmptyGpsPointer", true, PhotoShape::Gps::EmptyPointer, 0, {"89.9999999", "179.9999999", "8848.86", kDay + seconds{1}}},
    {"NearTheLimit", false, PhotoShape::Gps::None, 64'400, {"30.3484544", "100.0045821", "572.21", kDay + milliseconds{100}}},
    {"BigEndianNearTheLimit", true, PhotoShape::Gps::None, 64'400, {"30.3484544", "100.0045821", "572.21", kDay}},
};

class ExiftoolReadBack : public ::testing::TestWithParam<Case> {};

TEST_P(ExiftoolReadBack, ReadsWhatWasWrittenAndAllThatWasThere) {
    if (!testing::haveExiftool()) GTEST_SKIP() << "exiftool is not installed (scripts/install-deps.sh installs it)";
    const Case& c = GetParam();
    PhotoShape s;
    s.bigEndian = c.bigEndian, s.gps = c.gps, s.padding = c.padding;
    const std::string file = synth::shapedJpeg(s);
    std::string problem;
    const auto gps = gpsEntries(c.position, &problem);
    ASSERT_TRUE(gps) << problem;
    const std::optional<Tagging> t = tagPhoto(file, *gps, false, &problem);
    ASSERT_TRUE(t) << problem;
    // Tagging carries only the new segment and the range it replaces: the bytes from oldAt up to,
    // not including, oldEnd give way to it, and the rest is the original's.
    const std::string tagged = file.substr(0, t->oldAt) + t->segment + file.substr(t->oldEnd);
    ASSERT_EQ(verifyTagged(file, *t, tagged, c.position), "");

    testing::TempFolder dir;
    const std::string before = dir.write("before.jpg", file).string(), after = dir.write("after.jpg", tagged).string();
    const testing::ExiftoolRead old = testing::exiftoolRead(before);
    testing::ExiftoolRead now = testing::exiftoolRead(after);
    for (const std::string& w : now.warnings) EXPECT_TRUE(old.warnings.contains(w)) << "new warning: " << w;
    // A missing tag reads as 1e9, far outside every tolerance below, so the check fails with a
    // number instead of an exception from at().
    const auto number = [&](const char* key) { return now.tags.contains(key) ? std::stod(now.tags.at(key)) : 1e9; };
    EXPECT_NEAR(number("Composite:GPSLatitude"), std::stod(c.position.lat), 1e-10);
    EXPECT_NEAR(number("Composite:GPSLongitude"), std::stod(c.position.lng), 1e-10);
    EXPECT_NEAR(number("Composite:GPSAltitude"), std::stod(c.position.alt), 1e-9);
    // "2024:02:06 07:33:02.345Z": the date, then the time of day to the millisecond.
    const std::string stamp = now.tags["Composite:GPSDateTime"];
    // A missing tag gives an empty string, on which substr(11) would throw. Twenty characters is
    // the stamp without a fraction, "2024:02:06 07:33:02Z".
    ASSERT_GE(stamp.size(), 20u) << stamp;
    EXPECT_EQ(stamp.substr(0, 11), "2024:02:06 ");
    // For 07:33:02.345Z this is 7 * 3600 + 33 * 60 + 2.345 = 27182.345; stod stops at the Z.
    const double seconds = std::stoi(stamp.substr(11, 2)) * 3600.0 + std::stoi(stamp.substr(14, 2)) * 60.0 + std::stod(stamp.substr(17));
    EXPECT_NEAR(seconds, duration<double>(c.position.utc - kDay).count(), 1e-6) << stamp;
    EXPECT_EQ(now.tags["GPS:GPSMapDatum"], "WGS-84");
    EXPECT_EQ(now.tags["GPS:GPSVersionID"], "2 3 0 0");
    // The maker note and the thumbnail as before, and the photo's own time.
    for (const char* key : {"Canon:CanonImageType", "Canon:OwnerName", "IFD1:ThumbnailLength", "ExifIFD:DateTimeOriginal"}) {
        ASSERT_TRUE(old.tags.contains(key)) << key;
        EXPECT_EQ(now.tags[key], old.tags.at(key)) << key;
    }
    EXPECT_EQ(testing::exiftoolThumbnail(after), "\xFF\xD8" + synth::tinyJpegBody());
}

// The name becomes part of the test's name, where GoogleTest accepts letters and digits but no
// spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Geotag, ExiftoolReadBack, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane::geotag
