#include "core/check/gps_time.h"

#include <array>

namespace morvane::check {
namespace {

using namespace std::chrono;

constexpr sys_days kGpsEpoch = year{1980} / January / 6;

struct Leap {
    sys_days from;  // UTC midnight at which GPS − UTC became seconds
    int seconds;
};

// Every leap second since the GPS epoch. A new one is announced by the IERS at least six
// months ahead; add it here.
constexpr std::array<Leap, 18> kLeaps{{
    {year{1981} / July / 1, 1},    {year{1982} / July / 1, 2},    {year{1983} / July / 1, 3},
    {year{1985} / July / 1, 4},    {year{1988} / January / 1, 5}, {year{1990} / January / 1, 6},
    {year{1991} / January / 1, 7}, {year{1992} / July / 1, 8},    {year{1993} / July / 1, 9},
    {year{1994} / July / 1, 10},   {year{1996} / January / 1, 11}, {year{1997} / July / 1, 12},
    {year{1999} / January / 1, 13}, {year{2006} / January / 1, 14}, {year{2009} / January / 1, 15},
    {year{2012} / July / 1, 16},   {year{2015} / July / 1, 17},   {year{2017} / January / 1, 18},
}};

}  // namespace

int leapSecondsAt(UtcTime utc) {
    int leap = 0;
    for (const Leap& l : kLeaps)
        if (utc >= l.from) leap = l.seconds;
    return leap;
}

UtcTime gpsToUtc(int64_t gpsWeek, int64_t gpsMilliseconds) {
    // The GPS count as if no leap second had happened, on the UTC calendar.
    return gpsCalendarToUtc(UtcTime{kGpsEpoch} + weeks{gpsWeek} + milliseconds{gpsMilliseconds});
}

UtcTime gpsCalendarToUtc(UtcTime naive) {
    int leap = 0;
    for (const Leap& l : kLeaps) {
        // The new count holds from the GPS instant of that UTC midnight on. The second just
        // before it, which shows the old count reaching midnight, is the inserted 23:59:60.
        const UtcTime gpsAtMidnight = UtcTime{l.from} + seconds{l.seconds};
        if (naive >= gpsAtMidnight) {
            leap = l.seconds;
        } else {
            if (naive >= gpsAtMidnight - seconds{1}) return UtcTime{l.from} - Micros{1};
            break;
        }
    }
    return naive - seconds{leap};
}

}  // namespace morvane::check
