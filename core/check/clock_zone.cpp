/*
 * Splits a clock offset into a time zone and a remainder, then words the two for display.
 * clockZone builds the ClockZone that clockZoneText prints. The zone is subtracted from the offset
 * after its rounding to the millisecond, so zone and rest add up exactly to the offset shown.
 */
#include "core/check/clock_zone.h"

#include "core/check/check_texts.h"

#include <cstdio>
#include <cstdlib>
#include <map>

namespace morvane::check {
namespace {

constexpr int64_t kQuarterHourUs = int64_t{15} * 60 * 1000000;

// Halves away from zero, so that a rest of -31.65 s reads 31.7 whichever its sign.
int64_t roundedDiv(int64_t v, int64_t unit) { return v >= 0 ? (v + unit / 2) / unit : -((-v + unit / 2) / unit); }

}  // namespace

Micros shownOffset(Micros offset) { return Micros(roundedDiv(offset.count(), 1000) * 1000); }

ClockZone clockZone(const FlightReport& report, Micros offset) {
    ClockZone z;
    // The zone most photos carry (a camera set once keeps one).
    std::map<int64_t, int> zones;
    for (const PhotoRow& p : report.photos)
        if (p.zone) ++zones[p.zone->count()];
    int most = 0;
    // The map runs from the lowest zone up and the comparison is strict, so of equally frequent
    // zones the lowest wins.
    for (const auto& [zone, count] : zones)
        if (count > most) {
            most = count;
            z.zone = Micros(zone);
            z.fromPhotos = true;
        }
    const Micros shown = shownOffset(offset);
    // An offset of 28768.4 s is 31.96 quarter hours, which rounds to 32: UTC+08:00 with a rest of
    // -31.6 s.
    if (!z.fromPhotos) z.zone = Micros(roundedDiv(shown.count(), kQuarterHourUs) * kQuarterHourUs);
    z.rest = shown - z.zone;
    return z;
}

std::string clockZoneText(const ClockZone& z, Language language) {
    const int64_t minutes = z.zone.count() / 60000000;
    char zone[32];
    std::snprintf(zone, sizeof zone, "UTC%c%02lld:%02lld", minutes < 0 ? '-' : '+', std::llabs(minutes) / 60,
                  std::llabs(minutes) % 60);
    const int64_t tenths = roundedDiv(z.rest.count(), 100000);
    if (tenths == 0) return say(Text::ZoneOnTime, language, {zone});
    char rest[32];
    std::snprintf(rest, sizeof rest, "%lld.%lld", std::llabs(tenths) / 10, std::llabs(tenths) % 10);
    return say(tenths < 0 ? Text::ZoneSlow : Text::ZoneFast, language, {zone, rest});
}

}  // namespace morvane::check
