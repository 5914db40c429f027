#pragma once
// GPS time to UTC. GPS time runs without leap seconds from its epoch, 1980-01-06 00:00:00
// UTC; UTC has fallen behind it by one second at each leap second since. The epoch and the
// table of leap seconds live here and nowhere else.
#include <cstdint>

#include "core/check/flight_report.h"

namespace morvane::check {

// The GPS times that name an instant: weeks 1 to 65535 (week 0 is a receiver without a fix;
// no receiver counts past 16 bits of weeks), milliseconds within the week. Any other pair
// is no time, and gpsToUtc is only defined for these.
constexpr int64_t kMaxGpsWeek = 65'535;
constexpr int64_t kMillisecondsPerWeek = 604'800'000;
constexpr bool isGpsTime(int64_t gpsWeek, int64_t gpsMilliseconds) {
    return gpsWeek >= 1 && gpsWeek <= kMaxGpsWeek && gpsMilliseconds >= 0 && gpsMilliseconds < kMillisecondsPerWeek;
}

// The instant of a trigger logged as GPSWeek (weeks since the epoch) and GPSTime
// (milliseconds into the week), as UTC. During an inserted leap second (23:59:60) UTC has no
// value of its own: the instant is given as the last microsecond before the next day, as
// std::chrono's utc_clock::to_sys does. Only for a pair that isGpsTime accepts.
UtcTime gpsToUtc(int64_t gpsWeek, int64_t gpsMilliseconds);
// GPS time as a date and time on the calendar as if it were UTC (RTKLIB's GPST "2021/03/04
// 10:11:12.345", or the epoch plus its week and seconds), to UTC.
UtcTime gpsCalendarToUtc(UtcTime gpsCalendar);

// GPS time minus UTC, in whole seconds, at a UTC instant (0 before the first leap second
// after the epoch, 18 from 2017-01-01 to this day).
int leapSecondsAt(UtcTime utc);

}  // namespace morvane::check
