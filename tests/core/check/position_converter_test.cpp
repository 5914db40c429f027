// Heights and coordinate systems through PROJ, held to PROJ's own cs2cs and to values worked
// out with it beforehand: EGM96 where the geoid lies below and above the ellipsoid, UTM in
// both hemispheres and across a zone border, and the systems that must be refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "core/check/position_converter.h"
#include "core/failures.h"
#include "tests/support/proj_reference.h"
#include "tests/support/temp_folder.h"

namespace morvane::check {
namespace {

using testing::Triple;

// n is signed and is added to a sea-level height to get the ellipsoidal one: with -31.9397, 500 m
// above the sea becomes 468.0603 m above the ellipsoid.
struct Undulation {
    const char* place;
    double lat, lng;
    double n;  // EGM96 geoid above the WGS 84 ellipsoid, metres (cs2cs 9.1.1, egm96_15.gtx)
};

// Both signs of n, both hemispheres and a western longitude occur, so a swapped sign or swapped
// axes cannot pass at every place.
const Undulation kPlaces[] = {
    {"TibetanPlateau", 30.35, 100.00, -31.9397},
    {"NewGuinea", -5.0, 145.0, 70.4026},
    {"Iceland", 64.5, -20.0, 67.0069},
    {"IndianOcean", 5.0, 78.0, -104.6826},
};

class Egm96 : public ::testing::TestWithParam<Undulation> {};

// Converts 500 m up to the ellipsoid and the result back down, first against the table and then
// against cs2cs. The table holds even where cs2cs is absent.
TEST_P(Egm96, SeaLevelAndEllipsoidDifferByTheUndulation) {
    const Undulation& u = GetParam();
    // The three settings are the target system, the datum the heights come in and the datum they
    // should go out in; the position after them is the flight's first.
    const PositionConverter up({"EPSG:4326", HeightDatum::Msl, HeightDatum::Ellipsoid}, {u.lat, u.lng, 0});
    const PositionConverter down({"EPSG:4326", HeightDatum::Ellipsoid, HeightDatum::Msl}, {u.lat, u.lng, 0});
    EXPECT_TRUE(up.movesHeight());
    EXPECT_FALSE(up.movesXY());
    EXPECT_EQ(up.heightDatum(), HeightDatum::Ellipsoid);
    const std::vector<MappedPosition> h = up.convert({{u.lat, u.lng, 500.0}});
    EXPECT_NEAR(h[0].height, 500.0 + u.n, 0.0005);
    // EPSG:4326 itself puts latitude first, but the converter hands out x as longitude and y as
    // latitude. With no change of system the values must come through exactly.
    EXPECT_DOUBLE_EQ(h[0].x, u.lng);
    EXPECT_DOUBLE_EQ(h[0].y, u.lat);
    EXPECT_NEAR(down.convert({{u.lat, u.lng, 500.0 + u.n}})[0].height, 500.0, 0.0005);

    // GTEST_SKIP leaves the test here, so it has to stand after the checks that need no cs2cs.
    if (!testing::haveCs2cs()) GTEST_SKIP() << "cs2cs (proj-bin) is not installed";
    // The compound system 4326+5773 is WGS 84 with EGM96 heights, and 4979 is WGS 84 with
    // ellipsoidal heights. Both take latitude first, and the third value is the height.
    const auto ref = testing::cs2cs("EPSG:4326+5773", "EPSG:4979", {Triple{u.lat, u.lng, 500.0}});
    ASSERT_TRUE(ref);
    // A micrometre here against half a millimetre above: the table is rounded to four decimals,
    // while cs2cs runs the same transformation.
    EXPECT_NEAR(h[0].height, (*ref)[0][2], 0.000001);
}

INSTANTIATE_TEST_SUITE_P(Places, Egm96, ::testing::ValuesIn(kPlaces), [](const auto& info) { return info.param.place; });

// Heights above the take-off point have no known relation to the geoid or ellipsoid. The wish for
// ellipsoidal heights is therefore not applied, and heightDatum() must answer Home, not the datum
// asked for, or the heights would be labelled wrongly.
TEST(HeightsRelativeToHome, StayAsTheyAre) {
    const PositionConverter c({"EPSG:4326", HeightDatum::Home, HeightDatum::Ellipsoid}, {30.35, 100, 0});
    EXPECT_FALSE(c.movesHeight());
    EXPECT_EQ(c.heightDatum(), HeightDatum::Home);
    EXPECT_DOUBLE_EQ(c.convert({{30.35, 100, 200.76}})[0].height, 200.76);
}

struct ZoneCase {
    const char* label;
    double lat, lng;
    const char* code;
};

class UtmZone : public ::testing::TestWithParam<ZoneCase> {};

TEST_P(UtmZone, OfTheFirstPosition) { EXPECT_EQ(utmCode(GetParam().lat, GetParam().lng), GetParam().code); }

// The usual zone is floor((lng + 180) / 6) + 1, after 326 in the north and 327 in the south:
// 101.99 gives 47 and 102.01 gives 48. The equator counts as north. South-west Norway is the
// exception, as 5.3 gives 31 by the formula but belongs to the widened zone 32.
INSTANTIATE_TEST_SUITE_P(Zones, UtmZone,
                         ::testing::Values(ZoneCase{"North", 30.35, 100.0, "EPSG:32647"},
                                           ZoneCase{"South", -33.8568, 151.2153, "EPSG:32756"},
                                           ZoneCase{"WestOfBorder", 30.35, 101.99, "EPSG:32647"},
                                           ZoneCase{"EastOfBorder", 30.35, 102.01, "EPSG:32648"},
                                           ZoneCase{"OnTheEquator", 0.0, -78.5, "EPSG:32617"},
                                           ZoneCase{"AntimeridianWest", -17.7, 179.99, "EPSG:32760"},
                                           ZoneCase{"SouthWestNorway", 60.4, 5.3, "EPSG:32632"},
                                           ZoneCase{"Svalbard", 78.2, 15.6, "EPSG:32633"}),
                         [](const auto& info) { return info.param.label; });

// UTM ends at 84° N and 80° S; half a degree beyond either limit must throw, not yield the code of
// the nearest zone.
TEST(UtmZone, IsNotDefinedNearThePoles) {
    EXPECT_THROW(utmCode(84.5, 10), Failure);
    EXPECT_THROW(utmCode(-80.5, 10), Failure);
}

// A flight that begins west of 102° E and ends east of it stays in the zone of its first
// position, as cs2cs puts it there too.
TEST(Utm, BothHemispheresAndAcrossAZoneBorder) {
    struct Flight {
        std::vector<GeoPosition> positions;
        const char* code;
        std::vector<Triple> expected;  // easting, northing (cs2cs 9.1.1)
    };
    // In the last flight the easting runs on over the border, from 787425.6 to 789349.0. Choosing
    // a zone for each position would make the second one drop to the west side of zone 48.
    const Flight flights[] = {
        {{{30.3484544, 100.004582, 0}}, "EPSG:32647", {{596551.7654, 3357825.6429, 0}}},
        {{{-33.8568, 151.2153, 0}}, "EPSG:32756", {{334900.5697, 6252288.7529, 0}}},
        {{{30.35, 101.99, 0}, {30.35, 102.01, 0}}, "EPSG:32647", {{787425.5646, 3361360.8429, 0}, {789349.0125, 3361411.7776, 0}}},
    };
    for (const Flight& f : flights) {
        // "utm" is resolved to a code once, from the position given here; convert() then keeps
        // that zone for the whole list.
        const PositionConverter c({"utm", HeightDatum::Msl, HeightDatum::Msl}, f.positions.front());
        EXPECT_EQ(c.code(), f.code);
        EXPECT_TRUE(c.projected());
        EXPECT_TRUE(c.movesXY());
        EXPECT_EQ(c.decimals(), 3);
        const std::vector<MappedPosition> m = c.convert(f.positions);
        std::vector<Triple> input;
        for (size_t i = 0; i < m.size(); ++i) {
            EXPECT_NEAR(m[i].x, f.expected[i][0], 0.0001) << f.code << " " << i;
            EXPECT_NEAR(m[i].y, f.expected[i][1], 0.0001) << f.code << " " << i;
            // Collected latitude first, the axis order cs2cs expects for EPSG:4326.
            input.push_back({f.positions[i].lat, f.positions[i].lng, 0});
        }
        // Not GTEST_SKIP, which would leave the test and drop the table checks of the flights
        // still to come.
        if (!testing::haveCs2cs()) continue;
        const auto ref = testing::cs2cs("EPSG:4326", f.code, input);
        ASSERT_TRUE(ref);
        for (size_t i = 0; i < m.size(); ++i) {
            EXPECT_NEAR(m[i].x, (*ref)[i][0], 0.000001);
            EXPECT_NEAR(m[i].y, (*ref)[i][1], 0.000001);
        }
    }
}

// Moves the plane position and the height in one call: 572.21 - 31.9397 = 540.2703 m. The easting
// is only checked to a metre, since the exact values are held above.
TEST(Utm, AndEllipsoidalHeightsTogether) {
    const PositionConverter c({"EPSG:32647", HeightDatum::Msl, HeightDatum::Ellipsoid}, {30.35, 100, 0});
    const MappedPosition m = c.convert({{30.35, 100.0, 572.21}})[0];
    EXPECT_NEAR(m.height, 572.21 - 31.9397, 0.0005);
    EXPECT_NEAR(m.x, 596110.4, 1.0);
    EXPECT_EQ(c.name(), "WGS 84 / UTM zone 47N");
}

// A ninth decimal of a degree is about 0.1 mm on the ground, while 3 decimals would be over 100 m,
// so the count has to follow the system's unit.
TEST(Decimals, KeepMillimetresInTheSystemsUnit) {
    const GeoPosition here{30.35, 100, 0};
    EXPECT_EQ(PositionConverter({"EPSG:4490", HeightDatum::Msl, HeightDatum::Msl}, here).decimals(), 9);  // degrees
    EXPECT_EQ(PositionConverter({"EPSG:32647", HeightDatum::Msl, HeightDatum::Msl}, here).decimals(), 3);
    // US survey feet: a thousandth of a foot is a third of a millimetre.
    EXPECT_EQ(PositionConverter({"EPSG:2229", HeightDatum::Msl, HeightDatum::Msl}, {34.0, -118.3, 0}).decimals(), 3);
}

// The constructor accepts the system, since it is a valid map; the refusal comes from convert(),
// which sees all positions and can count those outside.
TEST(Refused, ASystemThatDoesNotCoverTheFlight) {
    // Lambert-93 is France's; the flight is in Sichuan.
    const PositionConverter c({"EPSG:2154", HeightDatum::Msl, HeightDatum::Msl}, {30.35, 100, 0});
    try {
        c.convert({{30.35, 100, 0}, {30.36, 100, 0}});
        // FAIL records the failure and returns without throwing a Failure, so the handler below
        // cannot mistake it for the refusal.
        FAIL() << "converted";
    } catch (const Failure& f) {
        // Only the beginning is compared, because the rest of the area's description is PROJ's own
        // wording.
        EXPECT_TRUE(f.commandLineMessage().starts_with("EPSG:2154 (RGF93 v1 / Lambert-93) does not cover this flight: 2 of 2 "
                                                       "positions lie outside its area of use (France"))
            << f.commandLineMessage();
    }
    // One position in, one out: still nothing.
    const PositionConverter zone({"EPSG:32647", HeightDatum::Msl, HeightDatum::Msl}, {30.35, 100, 0});
    // 110° E lies outside zone 47, which spans 96° to 102° E. One such position fails the whole
    // call, so no partial list comes back.
    EXPECT_THROW(zone.convert({{30.35, 100, 0}, {30.35, 110, 0}}), Failure);
}

TEST(Refused, UnknownCodesAndSystemsThatAreNoMap) {
    const GeoPosition here{30.35, 100, 0};
    // Returns the refusal's English text, or "accepted" if the constructor throws nothing, so a
    // wrongly accepted system shows up in the failed comparison.
    const auto message = [&](const char* crs) {
        try {
            PositionConverter c({crs, HeightDatum::Msl, HeightDatum::Msl}, here);
        } catch (const Failure& f) {
            return f.commandLineMessage();
        }
        return std::string("accepted");
    };
    EXPECT_TRUE(message("EPSG:99999").starts_with("PROJ does not know EPSG:99999")) << message("EPSG:99999");
    // 4978 is geocentric x, y, z and 5773 is a height alone: PROJ knows both, but neither gives a
    // position on a map.
    EXPECT_EQ(message("EPSG:4978"), "EPSG:4978 (WGS 84) is neither a geographic nor a projected system");
    EXPECT_EQ(message("EPSG:5773"), "EPSG:5773 (EGM96 height) is neither a geographic nor a projected system");
    EXPECT_EQ(message("WGS84"), "Unknown coordinate system 'WGS84' (EPSG:N or utm)");
}

// An empty result means that the text is no accepted system: a missing number, trailing characters
// and another authority than EPSG are all refused.
TEST(CanonicalCrs, CodesAndUtmInAnyCase) {
    EXPECT_EQ(canonicalCrs("epsg:32647"), "EPSG:32647");
    EXPECT_EQ(canonicalCrs("UTM"), "utm");
    EXPECT_EQ(canonicalCrs("EPSG:"), "");
    EXPECT_EQ(canonicalCrs("EPSG:32647x"), "");
    EXPECT_EQ(canonicalCrs("ESRI:102100"), "");
}

// Without the grid PROJ would fall back to handing the heights back unchanged, 31.9 m
// wrong at the example's place: the converter refuses instead.
TEST(Grid, MissingIsAFailureNotAQuietZero) {
    // The folder gets the database but no grid, so PROJ still knows the codes and only the height
    // conversion can fail.
    testing::TempFolder data;
    std::filesystem::copy_file("/usr/share/proj/proj.db", data.path() / "proj.db");
    const char* before = std::getenv("PROJ_DATA");
    // Copied before the variable is changed, because setenv may invalidate the pointer that getenv
    // returned.
    const std::string saved = before ? before : "";
    ::setenv("PROJ_DATA", data.path().c_str(), 1);
    try {
        PositionConverter c({"EPSG:4326", HeightDatum::Msl, HeightDatum::Ellipsoid}, {30.35, 100, 0});
        // ADD_FAILURE lets the test run on to the lines that restore PROJ_DATA; FAIL would return
        // and leave the bare folder set for later tests.
        ADD_FAILURE() << "converted without the grid";
    } catch (const Failure& f) {
        EXPECT_EQ(f.commandLineMessage(), "PROJ finds no EGM96 grid (egm96_15.gtx, of the package proj-data): heights cannot be converted");
    }
    // A variable that was not set before is removed, not set to an empty value, so later tests in
    // this process find PROJ's data as before.
    if (before) ::setenv("PROJ_DATA", saved.c_str(), 1);
    else ::unsetenv("PROJ_DATA");
}

}  // namespace
}  // namespace morvane::check
