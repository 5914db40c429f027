// PPK event files: each time form, degrees and d m s, comma and space separators read to the
// same instants and positions; the check of the events against the photos on generated flights
// against the truth (no wrong pair, every unmarked shot listed, float events left out unless
// asked for); and each refusal with its reason.
#include <gtest/gtest.h>

#include <cmath>

#include "core/check/ppk_check.h"
#include "core/check/ppk_outputs.h"
#include "core/failures.h"
#include "core/platform/codec.h"
#include "tests/support/ppk_events_synth.h"
#include "tests/support/shown_language.h"
#include "tests/support/temp_folder.h"

namespace morvane::check {
namespace {

// The flight the tests here share, 120 triggers with a few missed, ground and extra ones, so that
// photos and triggers do not simply match one to one. Tests vary it by the seed.
synth::Flight flight(uint32_t seed = 5) {
    synth::Scenario s;
    s.seed = seed;
    s.triggers = 120;
    s.missed = 2, s.ground = 2, s.extra = 1;
    return synth::makeFlight(s);
}

struct Form {
    const char* name;
    synth::EventFileForm form;
};

// GoogleTest finds this by its name and argument types and prints the form's name in failures
// instead of the object's bytes.
void PrintTo(const Form& f, std::ostream* os) { *os << f.name; }

// The form's values are the time form, d m s or degrees, the separator and geodetic heights. Only
// the last entry is geodetic, so it alone must be read as heights above sea level.
const std::vector<Form> kForms{
    {"gpst-date-space-degrees", {synth::EventTimes::GpstDate, false, ' ', false}},
    {"gpst-week-space-degrees", {synth::EventTimes::GpstWeek, false, ' ', false}},
    {"utc-date-comma-degrees", {synth::EventTimes::UtcDate, false, ',', false}},
    {"jst-date-space-dms", {synth::EventTimes::JstDate, true, ' ', false}},
    {"gpst-week-comma-dms-geodetic", {synth::EventTimes::GpstWeek, true, ',', true}},
};

class EventForms : public ::testing::TestWithParam<Form> {};

// Joins what was written to what was read by the line in the file: ofPhoto leads from a photo's
// name to its written event, byLine from that line to the parsed one. Neither the order of events
// nor their times are used for the join, so an error in either shows.
TEST_P(EventForms, ReadToTheWrittenInstantsAndPositions) {
    const synth::Flight f = flight();
    const synth::EventFile ef = synth::makeEventFile(f, {}, GetParam().form);
    const PpkEventFile file = parsePpkEvents(ef.text);
    ASSERT_EQ(static_cast<int>(file.events.size()), ef.events);
    EXPECT_EQ(file.dms, GetParam().form.dms);
    EXPECT_EQ(file.separator, GetParam().form.separator);
    EXPECT_EQ(file.heights, GetParam().form.geodetic ? HeightDatum::Msl : HeightDatum::Ellipsoid);
    EXPECT_TRUE(file.heightsStated);
    // Points into file.events, which must not be changed while the map is in use.
    std::map<int64_t, const PpkEvent*> byLine;
    for (const PpkEvent& e : file.events) byLine[e.fileLine] = &e;
    for (const synth::Photo& p : f.photos) {
        const auto t = ef.ofPhoto.find(p.name);
        // A shot that the receiver did not mark has no event in the file, and so nothing to
        // compare.
        if (t == ef.ofPhoto.end()) continue;
        ASSERT_TRUE(byLine.contains(t->second.line)) << p.name;
        const PpkEvent& e = *byLine[t->second.line];
        // Written to the millisecond, 1 ms after the shutter.
        const int64_t truth = (p.shutterUtcUs + 1000 + 500) / 1000 * 1000;
        // The shutter time plus 1 ms, rounded to the nearest millisecond: 1234567 µs becomes
        // 1235567 and then 1236000.
        EXPECT_EQ(e.utc.time_since_epoch().count(), truth) << p.name;
        // On the ground 1e-9 degrees is about 0.1 mm; positions put together from degrees, minutes
        // and seconds get twice that.
        EXPECT_NEAR(e.latDeg, t->second.lat, GetParam().form.dms ? 2e-9 : 1e-9);
        EXPECT_NEAR(e.lngDeg, t->second.lng, GetParam().form.dms ? 2e-9 : 1e-9);
        EXPECT_NEAR(e.height, t->second.height, 1e-4);
        EXPECT_EQ(static_cast<int>(e.quality), t->second.quality);
        EXPECT_NEAR(e.sdn, t->second.sdn, 1e-4);
        EXPECT_NEAR(e.sdu, t->second.sdu, 1e-4);
    }
}

// Runs the full check on the same file at each of the three quality limits. For every photo it
// works out from the generator's truth whether a pair is due, then demands that pair or none.
TEST_P(EventForms, PairedWithThePhotosAgainstTheTruth) {
    const synth::Flight f = flight(9);
    testing::TempFolder dir;
    synth::writeFlight(f, dir.path().string());
    const synth::EventFile ef = synth::makeEventFile(f, {}, GetParam().form);
    for (const MinQuality min : {MinQuality::Fix, MinQuality::Float, MinQuality::Single}) {
        EventCheckOptions o;
        o.photoDir = dir.path().string();
        o.minQuality = min;
        const EventCheck c = checkEvents(parsePpkEvents(ef.text), o);
        ASSERT_FALSE(c.report.ambiguous);
        int pairs = 0;
        for (const PhotoRow& p : c.report.photos) {
            const auto t = ef.ofPhoto.find(p.name);
            // Quality 1 is taken at every limit, 2 unless only fixes are wanted, and the rest only
            // with Single. A photo without an event is never taken, whatever the limit.
            const bool taken = t != ef.ofPhoto.end() && (t->second.quality == 1 || (t->second.quality == 2 && min != MinQuality::Fix) ||
                                                         min == MinQuality::Single);
            // A negative trigger means that the photo has no pair, which is right only if its
            // event is absent or below the limit.
            if (p.trigger < 0) {
                EXPECT_FALSE(taken) << p.name << " has a taken event but no pair";
                continue;
            }
            ++pairs;
            ASSERT_TRUE(taken) << p.name << " paired without a taken event of its own";
            // The trigger is an index into c.events, the events taken, not into the file.
            // Comparing file lines exposes a pairing shifted by one, which would still give every
            // photo some event.
            EXPECT_EQ(c.events[static_cast<size_t>(p.trigger)].fileLine, t->second.line) << p.name << ": a wrong pair";
        }
        // Keeps the loop from passing with hardly any pairs, as could happen if the quality limit
        // left out most events.
        EXPECT_GT(pairs, 100);
        // Below the quality taken: listed, never paired.
        size_t below = 0;
        // With Fix both 2 and 5 are left out, with Float only 5, with Single none.
        for (const auto& [name, t] : ef.ofPhoto) below += (t.quality == 2 && min == MinQuality::Fix) || (t.quality == 5 && min != MinQuality::Single);
        EXPECT_EQ(c.leftOut.size(), below);
        const std::string text = eventReportText(c);
        for (const PpkEvent& e : c.leftOut) EXPECT_NE(text.find("line " + std::to_string(e.fileLine) + "  "), std::string::npos);
        // Every shot the receiver did not mark is a photo without a trigger, listed.
        for (const std::string& name : ef.unmarkedPhotos) EXPECT_NE(text.find("  " + name + "  "), std::string::npos) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Forms, EventForms, ::testing::ValuesIn(kForms),
                         [](const auto& info) {
                             std::string n = info.param.name;
                             // GoogleTest allows only letters, digits and underscores in the names
                             // of parameterised tests, so the hyphens are replaced.
                             for (char& ch : n) ch = ch == '-' ? '_' : ch;
                             return n;
                         });

// Exports one check twice, changing only the height datum, so the difference between the two files
// is the geoid's alone.
TEST(EventFile, HeightsInTheExportsConvertedAndAccuraciesFromTheDeviations) {
    const synth::Flight f = flight(3);
    testing::TempFolder dir;
    synth::writeFlight(f, dir.path().string());
    const synth::EventFile ef = synth::makeEventFile(f, {}, {});
    EventCheckOptions o;
    o.photoDir = dir.path().string();
    const EventCheck c = checkEvents(parsePpkEvents(ef.text), o);
    ExportOptions e;
    e.format = ExportFormat::Metashape;
    // No height is set before this export, so it also holds the default to sea level.
    const ExportResult msl = exportEvents(c, e);
    e.height = HeightDatum::Ellipsoid;
    const ExportResult ell = exportEvents(c, e);
    EXPECT_EQ(msl.datum, HeightDatum::Msl);
    EXPECT_EQ(ell.datum, HeightDatum::Ellipsoid);
    EXPECT_TRUE(msl.bytes.starts_with("label,longitude,latitude,altitude,accuracy_xy,accuracy_z\n")) << msl.bytes.substr(0, 80);
    // A fix's deviations: sdn 0.008, sde 0.0072 (RMS 0.00761), sdu 0.0168.
    EXPECT_NE(msl.bytes.find(",0.0076"), std::string::npos);
    // The newline ties the value to the last column, accuracy_z; the same digits in another column
    // would not match.
    EXPECT_NE(msl.bytes.find(",0.0168\n"), std::string::npos);
    // EGM96 puts the geoid about 31.9 m below the ellipsoid here: heights above it are higher.
    const auto firstHeight = [](const std::string& b) {
        // Drops the header line, then steps past three commas (label, longitude, latitude) to the
        // altitude. stod stops by itself at the comma after it.
        const std::string row = b.substr(b.find('\n') + 1);
        size_t p = 0;
        for (int k = 0; k < 3; ++k) p = row.find(',', p) + 1;
        return std::stod(row.substr(p));
    };
    // The tolerance of 0.3 m allows for the undulation at the first photo's place, but not for a
    // missing or reversed conversion, which would give 0 or -31.9.
    EXPECT_NEAR(firstHeight(msl.bytes) - firstHeight(ell.bytes), 31.9, 0.3);
}

// The message is a fragment that the refusal must contain, not its whole text.
struct Refusal {
    const char* name;
    std::string text;
    const char* message;
};

void PrintTo(const Refusal& r, std::ostream* os) { *os << r.name; }

// A sound event line, so that in the cases with a faulty header nothing but the header can cause
// the refusal. This and kColumns must stay above kRefusals: strings at namespace scope are
// initialised in the order they are defined, and the table is built from both.
const std::string kEvent = "2024/02/06 07:30:00.000   30.348454400  100.004582000   604.1100   1  14   0.0080   0.0072   0.0168\n";
const std::string kColumns = "%  GPST                  latitude(deg) longitude(deg)  height(m)   Q  ns   sdn(m)   sde(m)   sdu(m)\n";

// Each text has one reason to be refused. In huge-seconds the number is a valid decimal, but as
// microseconds it would be about 1e23, beyond the 9.2e18 that 64 bits hold, so it must be refused
// before it is converted to an integer.
const std::vector<Refusal> kRefusals{
    {"ecef", "% (x/y/z-ecef=WGS84,Q=1:fix)\n%  GPST   x-ecef(m)   y-ecef(m)   z-ecef(m)   Q  ns\n" + kEvent, "ECEF"},
    {"enu", "% (e/n/u-baseline=WGS84,Q=1:fix)\n%  GPST   e-baseline(m)   n-baseline(m)   u-baseline(m)   Q  ns\n" + kEvent,
     "ENU baselines"},
    {"tokyo", "% (lat/lon/height=Tokyo/ellipsoidal,Q=1:fix)\n" + kColumns + kEvent, "Tokyo datum"},
    {"tokyo-datum-line", "% datum     : Tokyo\n" + kColumns + kEvent, "Tokyo datum"},
    {"no-header", kEvent + kEvent, "no column header"},
    {"header-not-columns", "% program : RTKPOST\n" + kEvent, "no column header"},
    {"no-quality", "%  GPST  latitude(deg) longitude(deg)  height(m)  ns\n" + kEvent, "no Q column"},
    {"bad-quality", kColumns + "2024/02/06 07:30:00.000 30.3 100.0 604.1 9 14 0.01 0.01 0.02\n", "Q is '9'"},
    {"bad-time", kColumns + "2024/13/06 07:30:00.000 30.3 100.0 604.1 1 14 0.01 0.01 0.02\n", "no readable date and time"},
    {"huge-seconds", "%  GPST  latitude(deg) longitude(deg)  height(m)   Q  ns\n2300 99999999999999999.5 30.3 100.0 604.1 1 14\n",
     "no readable GPS week and seconds"},
    {"short-line", kColumns + "2024/02/06 07:30:00.000 30.3 100.0\n", "too few fields"},
    {"only-header", kColumns, "no events"},
};

class EventRefusals : public ::testing::TestWithParam<Refusal> {};

TEST_P(EventRefusals, SayWhy) {
    try {
        parsePpkEvents(GetParam().text);
        ADD_FAILURE() << "read";
    } catch (const Failure& f) {
        // The command line's English, the window's in its language.
        EXPECT_NE(f.commandLineMessage().find(GetParam().message), std::string::npos) << f.commandLineMessage();
        // message() comes in code page 936, so it is turned into UTF-8 before Chinese characters
        // are looked for.
        EXPECT_TRUE(testing::hasCjk(cp936ToUtf8(f.message()))) << cp936ToUtf8(f.message());
    }
}

INSTANTIATE_TEST_SUITE_P(Files, EventRefusals, ::testing::ValuesIn(kRefusals), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n) ch = ch == '-' ? '_' : ch;
    return n;
});

// A track has a position for every epoch and not for every shot, so pairing photos with it would
// find a near epoch for almost any of them. The same flight's event file is tried afterwards and
// must give an empty refusal.
TEST(EventFile, PerEpochTrackRefusedBeforeAnyPhotoIsRead) {
    const synth::Flight f = flight(4);
    testing::TempFolder dir;
    synth::writeFlight(f, dir.path().string());
    const PpkEventFile track = parsePpkEvents(synth::makeEpochTrack(f, {}));
    EventCheckOptions o;
    o.photoDir = dir.path().string();
    try {
        checkEvents(track, o);
        ADD_FAILURE() << "checked";
    } catch (const Failure& e) {
        EXPECT_NE(e.message().find("per-epoch track"), std::string::npos) << e.message();
        // The text must name the interval found and the number of photos, so the user can see why
        // the file was taken for a track.
        EXPECT_NE(e.message().find("at a fixed 0.2 s for " + std::to_string(f.photos.size()) + " photos"), std::string::npos)
            << e.message();
    }
    // The events of the same flight are no track.
    EXPECT_EQ(trackRefusal(parsePpkEvents(synth::makeEventFile(f, {}, {}).text).events, f.photos.size()), "");
}

// The file name holds tokyo, ecef, baseline and geodetic, words that lead to a refusal or to
// sea-level heights when they stand in the legend. A search through the whole header would trip
// over them.
TEST(EventFile, WordsElsewhereInTheHeaderSayNothing) {
    // A rover file named after its place and its processing: read, the heights as the legend says.
    const PpkEventFile f = parsePpkEvents("% inp file  : tokyo-ecef-baseline-geodetic.obs\n"
                                          "% (lat/lon/height=WGS84/ellipsoidal,Q=1:fix)\n" + kColumns + kEvent);
    ASSERT_EQ(f.events.size(), 1u);
    EXPECT_EQ(f.heights, HeightDatum::Ellipsoid);
    EXPECT_TRUE(f.heightsStated);
    // No legend: RTKLIB's default, ellipsoidal, and the report says it was not stated.
    EXPECT_FALSE(parsePpkEvents(kColumns + kEvent).heightsStated);
}

// A lower rank is better. The order is not that of RTKLIB's Q numbers, where PPP is 6 and single
// is 5: sorting by Q would put PPP last instead of third.
TEST(EventFile, QualityOrder) {
    // Starts in exactly the reverse of the expected order, so a rank that is equal for all cannot
    // pass unnoticed.
    std::vector<SolutionQuality> q{SolutionQuality::Single, SolutionQuality::Dgps, SolutionQuality::Sbas,
                                   SolutionQuality::Ppp,    SolutionQuality::Float, SolutionQuality::Fix};
    std::sort(q.begin(), q.end(), [](auto a, auto b) { return qualityRank(a) < qualityRank(b); });
    EXPECT_EQ(q, (std::vector<SolutionQuality>{SolutionQuality::Fix, SolutionQuality::Float, SolutionQuality::Ppp,
                                                SolutionQuality::Sbas, SolutionQuality::Dgps, SolutionQuality::Single}));
    EXPECT_TRUE(qualityTaken(SolutionQuality::Float, MinQuality::Float));
    // PPP ranks just below float, so it is the nearest quality that a limit of Float must still
    // leave out.
    EXPECT_FALSE(qualityTaken(SolutionQuality::Ppp, MinQuality::Float));
    EXPECT_TRUE(qualityTaken(SolutionQuality::Ppp, MinQuality::Single));
    EXPECT_FALSE(qualityTaken(SolutionQuality::Float, MinQuality::Fix));
}

}  // namespace
}  // namespace morvane::check
