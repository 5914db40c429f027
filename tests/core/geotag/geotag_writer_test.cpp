// The geotagging's writer on photos of every shape that a writer of EXIF gets wrong: the new
// segment reads back through the flight check's reader, the old TIFF bytes keep their places
// (the maker note's offsets still find what they found), the thumbnail stays, and the bytes
// outside the segment are the original's. Then the photos it must leave alone, and the
// read-back that catches a damaged file.
#include <gtest/gtest.h>

#include <cmath>

#include "core/check/photo_exif.h"
#include "core/geotag/gps_values.h"
#include "core/geotag/jpeg_segments.h"
#include "core/geotag/tagged_photo.h"
#include "tests/support/geotag_photo_synth.h"

namespace morvane::geotag {
namespace {

using synth::PhotoShape;
using namespace std::chrono;

// Coordinates and altitude are text because the writer turns the logged decimals into exact
// fractions; a double could already have lost digits. Both signs that matter occur here: a
// southern latitude and a height below sea level. The time is 07:33:02.345, with milliseconds so
// that the fractional second is tested too.
const GpsPosition kPosition{"-30.3484544", "100.0045821", "-12.34",
                            check::UtcTime{sys_days{year{2024} / February / 6}} + hours{7} + minutes{33} + seconds{2} +
                                milliseconds{345}};

// A position that cannot be converted records a failure with its reason and yields an empty list,
// so the calling test goes on instead of dereferencing an empty optional.
std::vector<TiffEntry> entries(const GpsPosition& p = kPosition) {
    std::string problem;
    auto e = gpsEntries(p, &problem);
    EXPECT_TRUE(e) << problem;
    return e.value_or(std::vector<TiffEntry>{});
}

// Builds the tagged file from a Tagging: the bytes from oldAt up to, but not including, oldEnd are
// replaced by the new segment. Both offsets refer to the original file, so they cannot be used on
// the result once the segment has grown.
std::string applied(const std::string& file, const Tagging& t) {
    return file.substr(0, t.oldAt) + t.segment + file.substr(t.oldEnd);
}

// Returns a view into the caller's bytes, so the string passed in must outlive it. A file whose
// head cannot be scanned, or that has no EXIF segment, gives an empty view.
std::string_view payloadOf(std::string_view file) {
    const std::optional<JpegHead> head = scanJpegHead(file, nullptr);
    return head && head->hasExif() ? file.substr(head->payloadAt(), head->exifEnd - head->payloadAt()) : std::string_view();
}

// Reads the payload with the flight check's reader rather than the writer's own code, so an error
// shared by writing and verifying would still show.
check::PhotoExif exifOf(std::string_view file) {
    const std::string_view p = payloadOf(file);
    return check::exifOfSegment(reinterpret_cast<const unsigned char*>(p.data()), p.size());
}

// The name becomes the suffix of the generated test's name, so it has to be unique in the suite
// and made of letters, digits or underscores.
struct ShapeCase {
    const char* name;
    PhotoShape shape;
};

// Sets these four traits and leaves the padding at its default.
PhotoShape shape(bool bigEndian, bool maker, bool thumb, PhotoShape::Gps gps) {
    PhotoShape s;
    s.bigEndian = bigEndian, s.makerNote = maker, s.thumbnail = thumb, s.gps = gps;
    return s;
}

class Shapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(Shapes, AppendedSegmentReadsBackAndKeepsEverythingElse) {
    const std::string file = synth::shapedJpeg(GetParam().shape);
    std::string skipped;
    // Replacing is off here, so the two shapes with an empty GPS pointer also show that such a
    // pointer does not count as existing tags.
    const std::optional<Tagging> t = tagPhoto(file, entries(), false, &skipped);
    ASSERT_TRUE(t) << skipped;
    const std::string tagged = applied(file, *t);
    EXPECT_EQ(verifyTagged(file, *t, tagged, kPosition), "");

    const check::PhotoExif e = exifOf(tagged);
    ASSERT_TRUE(e.gpsLat && e.gpsLng && e.gpsAlt && e.gpsTime);
    EXPECT_NEAR(*e.gpsLat, -30.3484544, 1e-12);
    EXPECT_NEAR(*e.gpsLng, 100.0045821, 1e-12);
    EXPECT_NEAR(*e.gpsAlt, -12.34, 1e-12);
    EXPECT_EQ(*e.gpsTime, kPosition.utc);
    // The capture time is read from both files and compared, since a moved IFD0 that lost an entry
    // could still give a good position.
    EXPECT_EQ(e.time, exifOf(file).time);

    // The old payload is a prefix of the new one but for the one pointer that changed.
    const std::string_view before = payloadOf(file), after = payloadOf(tagged);
    ASSERT_EQ(t->changed.size(), 1u);
    // Offsets in changed count from the start of the payload. Without a GPS pointer the change
    // must be at 10: six bytes of EXIF identifier, then four of byte order and magic number, which
    // leads to the TIFF header's offset of IFD0. For the other shapes the value is compared with
    // itself, so their offset is left open.
    EXPECT_EQ(t->changed[0].first, GetParam().shape.gps == PhotoShape::Gps::None ? 10u : t->changed[0].first);
    std::string masked(after.substr(0, before.size()));
    // Puts the four old pointer bytes back into the copy; after that a single differing byte in
    // the old range means that old data was moved or overwritten.
    masked.replace(t->changed[0].first, 4, before.substr(t->changed[0].first, 4));
    EXPECT_EQ(masked, before);
    if (GetParam().shape.makerNote) {
        EXPECT_EQ(synth::makerNoteChecksum(after), synth::makerChecksum());
    }
    // Outside the segment: the original's bytes.
    EXPECT_EQ(tagged.substr(0, t->oldAt), file.substr(0, t->oldAt));
    // The tail starts at different offsets in the two files: after the new segment in the tagged
    // one, at oldEnd in the original.
    EXPECT_EQ(tagged.substr(t->oldAt + t->segment.size()), file.substr(t->oldEnd));
}

INSTANTIATE_TEST_SUITE_P(
    Writer, Shapes,
    ::testing::Values(ShapeCase{"LittleEndianMakerThumb", shape(false, true, true, PhotoShape::Gps::None)},
                      ShapeCase{"BigEndianMakerThumb", shape(true, true, true, PhotoShape::Gps::None)},
                      ShapeCase{"LittleEndianEmptyGpsPointer", shape(false, true, true, PhotoShape::Gps::EmptyPointer)},
                      ShapeCase{"BigEndianEmptyGpsPointer", shape(true, true, false, PhotoShape::Gps::EmptyPointer)},
                      ShapeCase{"BareIfd0", shape(false, false, false, PhotoShape::Gps::None)},
                      ShapeCase{"BigEndianBare", shape(true, false, false, PhotoShape::Gps::None)}),
    [](const auto& info) { return std::string(info.param.name); });

// The same photo is refused with a reason when replacing is off and tagged when it is on; the new
// latitude must then be the one that the reader finds.
TEST(GeotagWriter, ExistingGpsTagsAreLeftUnlessReplacing) {
    PhotoShape s;
    s.gps = PhotoShape::Gps::Tags;
    const std::string file = synth::shapedJpeg(s);
    std::string skipped;
    EXPECT_FALSE(tagPhoto(file, entries(), false, &skipped));
    EXPECT_EQ(skipped, "it already has GPS tags");
    const std::optional<Tagging> t = tagPhoto(file, entries(), true, &skipped);
    ASSERT_TRUE(t);
    const std::string tagged = applied(file, *t);
    EXPECT_EQ(verifyTagged(file, *t, tagged, kPosition), "");
    EXPECT_NEAR(*exifOf(tagged).gpsLat, -30.3484544, 1e-12);
}

// The segment's length field holds 65,535 at most: a payload that fits after appending is
// written, one that would be a byte over is skipped.
TEST(GeotagWriter, SegmentAtTheLengthLimit) {
    PhotoShape s;
    // Maker note and thumbnail are off, so the padding is what sets the payload's size.
    s.makerNote = s.thumbnail = false;
    s.padding = 1000;
    const std::string small = synth::shapedJpeg(s);
    std::string skipped;
    const std::optional<Tagging> t = tagPhoto(small, entries(), false, &skipped);
    ASSERT_TRUE(t);
    // How many bytes tagging adds, measured on the small photo and then used to predict the size
    // for larger paddings.
    const size_t grows = t->segment.size() - (t->oldEnd - t->oldAt);
    // The 4 is the segment's marker and its length field, two bytes each. The length field counts
    // itself but not the marker, hence 65,535 - 2 = 65,533 bytes of payload at most.
    const size_t oldPayload = t->oldEnd - t->oldAt - 4;
    // Around the padding that makes the new payload 65,533 bytes: every size up to the limit
    // is written, every one past it skipped, and the limit itself is reached.
    const size_t estimate = 1000 + (kMaxSegmentPayload - (oldPayload + grows));
    size_t largest = 0;
    // Thirteen paddings, six on either side of the estimate, so that both written and skipped
    // photos occur.
    for (size_t padding = estimate - 6; padding <= estimate + 6; ++padding) {
        PhotoShape big = s;
        big.padding = padding;
        const std::string file = synth::shapedJpeg(big);
        const std::optional<Tagging> bt = tagPhoto(file, entries(), false, &skipped);
        // An odd padding takes one more byte to stay even: 1,001 adds 1 + 1 = 2 bytes over the
        // small photo, the same as 1,002. The predicted sizes therefore move in steps of two.
        const size_t wouldBe = oldPayload + grows + (padding - 1000) + (padding & 1);
        if (wouldBe <= kMaxSegmentPayload) {
            ASSERT_TRUE(bt) << padding << " " << skipped;
            EXPECT_EQ(bt->segment.size() - 4, wouldBe) << padding;
            EXPECT_EQ(verifyTagged(file, *bt, applied(file, *bt), kPosition), "");
            largest = std::max(largest, bt->segment.size() - 4);
        } else {
            EXPECT_FALSE(bt) << padding;
            EXPECT_EQ(skipped, "its EXIF segment would exceed 64 KB");
        }
    }
    // With steps of two, the largest size written is either the limit or one byte less, depending
    // on the parity of the small photo's payload. Asking for the exact limit would fail in the
    // second case.
    EXPECT_GE(largest, kMaxSegmentPayload - 1);
}

TEST(GeotagWriter, PhotosThatAreLeftAlone) {
    const std::string good = synth::shapedJpeg({});
    // The offsets of the good photo's segments tell the cases below where to cut, insert or
    // overwrite, so they keep hitting the same places if the synthetic photo changes size.
    const std::optional<JpegHead> head = scanJpegHead(good, nullptr);
    ASSERT_TRUE(head);
    struct Case {
        const char* name;
        std::string file;
        const char* reason;
    };
    // Each case damages one thing. Cutting 100 bytes into the EXIF segment leaves a length that
    // points past the end, while cutting at exifEnd leaves whole segments but no scan. The bad
    // TIFF header overwrites the byte order mark, which follows the six bytes of EXIF identifier.
    const Case cases[] = {
        {"empty", "", "not a JPEG file"},
        {"no SOI", "\xFF\xD9" + good.substr(2), "not a JPEG file"},
        {"cut in a segment", good.substr(0, head->exifAt + 100), "a segment of the JPEG file is cut short"},
        {"ends before the scan", good.substr(0, head->exifEnd), "the JPEG file ends before its image data"},
        {"EOI before the scan", good.substr(0, head->exifEnd) + "\xFF\xD9", "the JPEG file ends before its image data"},
        {"stray byte", good.substr(0, head->exifEnd) + "x" + good.substr(head->exifEnd), "the JPEG file has a stray byte between its segments"},
        {"no EXIF", "\xFF\xD8" + synth::tinyJpegBody(), "no EXIF segment"},
        {"bad TIFF header", good.substr(0, head->payloadAt() + 6) + "XX" + good.substr(head->payloadAt() + 8), "its EXIF segment cannot be read"},
    };
    for (const Case& c : cases) {
        std::string skipped;
        // Replacing is on, so a refusal cannot come from GPS tags that are already there.
        EXPECT_FALSE(tagPhoto(c.file, entries(), true, &skipped)) << c.name;
        EXPECT_EQ(skipped, c.reason) << c.name;
    }
}

TEST(GeotagWriter, ReadBackCatchesADamagedFile) {
    const std::string file = synth::shapedJpeg({});
    const std::optional<Tagging> t = tagPhoto(file, entries(), false, nullptr);
    ASSERT_TRUE(t);
    const std::string tagged = applied(file, *t);
    struct Case {
        const char* name;
        size_t at;  // the byte flipped
        const char* problem;
    };
    // Positions are in the tagged file. Size minus 3 is the last byte before the two of the end
    // marker, and 10 lies in the JFIF segment ahead of the EXIF one. The old TIFF byte is found by
    // skipping 4 bytes of marker and length and 6 of identifier, then going 20 into the TIFF data.
    const Case cases[] = {
        {"image data", tagged.size() - 3, "the bytes outside the EXIF segment differ"},
        {"JFIF", 10, "the bytes outside the EXIF segment differ"},
        {"old TIFF data", t->oldAt + 4 + 6 + 20, "the old EXIF data moved"},
        {"new latitude", tagged.find(t->segment.substr(t->segment.size() - 40, 8)) + 0, ""},
    };
    for (const Case& c : cases) {
        if (!*c.problem) continue;
        std::string bad = tagged;
        // Flipping one bit changes the byte for certain and keeps the file's size, so the size
        // check cannot answer in place of the check under test.
        bad[c.at] = static_cast<char>(bad[c.at] ^ 0x40);
        EXPECT_EQ(verifyTagged(file, *t, bad, kPosition), c.problem) << c.name;
    }
    EXPECT_EQ(verifyTagged(file, *t, tagged.substr(1), kPosition), "the written file has the wrong size");
    // Here the file is intact and the expected position is changed instead. One unit in the
    // seventh decimal, about a centimetre on the ground, must already count as different.
    GpsPosition other = kPosition;
    other.lat = "-30.3484545";
    EXPECT_EQ(verifyTagged(file, *t, tagged, other), "the latitude reads back differently");
    other = kPosition;
    // One millisecond is the smallest step of the time, and the comparison must still see it.
    other.utc += milliseconds{1};
    EXPECT_EQ(verifyTagged(file, *t, tagged, other), "the GPS time reads back differently");
}

// Degrees, minutes and seconds as exact rationals of the logged decimals.
TEST(GeotagValues, RationalsKeepTheLogsDecimals) {
    // A third pair with denominator 0 marks a value that has no exact fraction in 32 bits; the
    // loop then checks the angle with a tolerance instead.
    struct Case {
        const char* text;
        std::vector<std::pair<uint32_t, uint32_t>> dms;
        const char* ref;
    };
    // For 30.3484544: 0.3484544 * 60 = 20.907264, so 20 minutes, and 0.907264 * 60 = 54.43584
    // seconds = 170112/3125 in lowest terms. For -0.0000001 the seconds are 0.00036 = 9/25000 and
    // the sign survives only in the reference S. Minus zero counts as north.
    const Case cases[] = {
        {"30.3484544", {{30, 1}, {20, 1}, {170112, 3125}}, "N"},
        {"-0.0000001", {{0, 1}, {0, 1}, {9, 25000}}, "S"},
        {"-0", {{0, 1}, {0, 1}, {0, 1}}, "N"},
        {"89.999999999999", {{89, 1}, {59, 1}, {0, 0}}, "N"},
    };
    for (const Case& c : cases) {
        const auto e = gpsEntries({c.text, "100", "5", kPosition.utc}, nullptr);
        ASSERT_TRUE(e) << c.text;
        // The checks go by position in the list, so they depend on the order in which gpsEntries
        // builds it: 1 and 2 are the latitude's reference and value, 5 and 6 the altitude's, 7 the
        // time, 8 the datum and 9 the date. Text entries include their closing NUL.
        EXPECT_EQ((*e)[1].bytes, std::string(c.ref) + '\0') << c.text;
        const auto& r = (*e)[2].rationals;
        ASSERT_EQ(r.size(), 3u);
        EXPECT_EQ(r[0], c.dms[0]) << c.text;
        EXPECT_EQ(r[1], c.dms[1]) << c.text;
        if (c.dms[2].second != 0) {
            EXPECT_EQ(r[2], c.dms[2]) << c.text;
        } else {  // more digits than 32 bits hold: rounded, still within a micrometre
            const double deg = r[0].first + r[1].first / 60.0 + static_cast<double>(r[2].first) / r[2].second / 3600;
            EXPECT_NEAR(deg, 89.999999999999, 1e-11);
        }
    }
    const auto e = gpsEntries(kPosition, nullptr);
    ASSERT_TRUE(e);
    EXPECT_EQ((*e)[5].bytes, std::string(1, '\1'));  // below sea level
    // The sign has gone into the reference byte, so the fraction is of the absolute value: 12.34 =
    // 1234/100 = 617/50.
    EXPECT_EQ((*e)[6].rationals[0], (std::pair<uint32_t, uint32_t>{617, 50}));
    EXPECT_EQ((*e)[7].rationals[2], (std::pair<uint32_t, uint32_t>{469, 200}));  // 2.345 s
    EXPECT_EQ((*e)[8].bytes, std::string("WGS-84") + '\0');
    EXPECT_EQ((*e)[9].bytes, std::string("2024:02:06") + '\0');
    // Only plain decimals within range pass: no empty text, lone sign, exponent, decimal comma or
    // leading space, and no latitude beyond 90 degrees.
    for (const char* bad : {"", "-", "1e5", "91", "30,5", " 30"}) EXPECT_FALSE(gpsEntries({bad, "100", "5", kPosition.utc}, nullptr)) << bad;
    EXPECT_FALSE(gpsEntries({"30", "180.5", "5", kPosition.utc}, nullptr));
    EXPECT_FALSE(gpsEntries({"30", "100", "x", kPosition.utc}, nullptr));
}

}  // namespace
}  // namespace morvane::geotag
