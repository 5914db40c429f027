// The clock offset as zone and rest: the photos' OffsetTimeOriginal when they carry one (the
// zone most of them carry), else the offset rounded to 15 minutes; the rest in tenths of a
// second, halves away from zero, from the offset rounded once to the millisecond.
#include <gtest/gtest.h>

#include <vector>

#include "core/check/clock_zone.h"

namespace morvane::check {
namespace {

using namespace std::chrono;

struct ZoneCase {
    const char* name;
    Micros offset;
    std::vector<Micros> photoZones;  // one photo each; an empty list: photos without the tag
    const char* text;
};

class ZoneAndRest : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(ZoneAndRest, Text) {
    FlightReport r;
    r.photos.resize(2);  // photos without OffsetTimeOriginal
    for (const Micros z : GetParam().photoZones) r.photos.emplace_back().zone = z;
    EXPECT_EQ(clockZoneText(clockZone(r, GetParam().offset)), GetParam().text);
}

constexpr Micros hm(int h, int m) { return duration_cast<Micros>(hours(h) + minutes(m)); }

INSTANTIATE_TEST_SUITE_P(
    Offsets, ZoneAndRest,
    ::testing::Values(
        ZoneCase{"SlowOnUtcPlus8", hm(8, 0) - Micros(31'629'000), {}, "UTC+08:00，相机慢 31.6 秒"},
        ZoneCase{"FastByTheTag", hm(8, 0) + Micros(7'464'000), {hm(8, 0)}, "UTC+08:00，相机快 7.5 秒"},
        ZoneCase{"HalfATenthGoesUp", hm(8, 0) + Micros(3'250'000), {}, "UTC+08:00，相机快 3.3 秒"},
        ZoneCase{"HalfATenthSlowGoesUpToo", -Micros(31'650'000), {}, "UTC+00:00，相机慢 31.7 秒"},
        // -48.9806 s is shown as -48.981 everywhere; its rest is that rounded value's.
        ZoneCase{"RoundedOnceToTheMillisecond", -Micros(48'980'600), {}, "UTC+00:00，相机慢 49.0 秒"},
        ZoneCase{"NegativeHalfHourZone", -hm(3, 30) + Micros(2'000'000), {}, "UTC-03:30，相机快 2.0 秒"},
        ZoneCase{"QuarterHourZone", hm(5, 45) + Micros(40'000), {}, "UTC+05:45，相机准时"},
        ZoneCase{"OnTime", Micros(-49'000), {}, "UTC+00:00，相机准时"},
        // Half of 15 minutes off: away from zero, as every half.
        ZoneCase{"HalfAQuarterHour", Micros(450'000'000), {}, "UTC+00:15，相机慢 450.0 秒"},
        // The tag says where the camera was set, whatever the offset suggests.
        ZoneCase{"TheTagWins", hm(8, 0) + Micros(5'000'000), {hm(9, 0)}, "UTC+09:00，相机慢 3595.0 秒"},
        ZoneCase{"TheZoneMostPhotosCarry", hm(8, 0) + Micros(1'000'000), {hm(9, 0), hm(8, 0), hm(8, 0)},
                 "UTC+08:00，相机快 1.0 秒"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ShownOffset, RoundsToTheNearestMillisecondAwayFromZeroAtHalves) {
    EXPECT_EQ(shownOffset(-Micros(48'980'600)), -Micros(48'981'000));
    EXPECT_EQ(shownOffset(Micros(48'980'400)), Micros(48'980'000));
    EXPECT_EQ(shownOffset(Micros(1'500)), Micros(2'000));
    EXPECT_EQ(shownOffset(-Micros(1'500)), -Micros(2'000));
}

}  // namespace
}  // namespace morvane::check
