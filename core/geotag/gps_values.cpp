/*
 * Turns a photo's decimal texts and UTC time into TIFF entries, keeping coordinates and altitude
 * in integers so that binary floating point can't shift a digit. gpsEntries parses the texts first
 * and stops at the first bad value with its reason; doubles serve there only for range and sign
 * tests. The parts then become unsigned 32-bit fractions, with each sign moved to an entry of its
 * own, and the entries are listed in ascending tag order.
 */
#include "core/geotag/gps_values.h"

#include <cmath>

#include <chrono>
#include <cstdio>
#include <numeric>

namespace morvane::geotag {
namespace {

using Rational = std::pair<uint32_t, uint32_t>;

// num / den in lowest terms, then, while either does not fit in 32 bits, one decimal digit
// of precision less (rounded).
Rational rational(uint64_t num, uint64_t den) {
    const uint64_t g = std::gcd(num, den);
    if (g > 1) num /= g, den /= g;
    // 123456789012/1000 reduces to 30864197253/250, still too large, then becomes 3086419725/25.
    // Once the gcd has left a denominator that is no multiple of ten, both are halved instead.
    while (num > UINT32_MAX || den > UINT32_MAX) {
        if (den % 10 == 0) {
            num = (num + 5) / 10;
            den /= 10;
        } else {
            num = (num + 1) / 2;
            den = (den + 1) / 2;
        }
    }
    return {static_cast<uint32_t>(num), static_cast<uint32_t>(den)};
}

uint64_t pow10(int n) {
    uint64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// Degrees, minutes and seconds, exact: the minutes and seconds of the fraction part.
std::vector<Rational> dms(const Decimal& d) {
    // For 30.3484544 the scale is 10000000: 3484544 × 60 gives 20 minutes and a remainder of
    // 9072640, which × 60 is 54.43584 seconds, stored as 170112/3125.
    const uint64_t scale = pow10(d.digits);
    const uint64_t minutesScaled = d.fraction * 60;  // minutes × scale
    const uint64_t minutes = minutesScaled / scale;
    const uint64_t secondsScaled = (minutesScaled % scale) * 60;  // seconds × scale
    return {rational(d.whole, 1), rational(minutes, 1), rational(secondsScaled, scale)};
}

// The NUL belongs to the value: TIFF counts it in an ASCII entry's length.
TiffEntry ascii(uint16_t tag, const std::string& text) { return {tag, kAscii, text + '\0', {}}; }
TiffEntry bytes(uint16_t tag, std::string b) { return {tag, kByte, std::move(b), {}}; }
TiffEntry rationals(uint16_t tag, std::vector<Rational> r) { return {tag, kRational, {}, std::move(r)}; }

}  // namespace

double Decimal::value() const {
    const double v = static_cast<double>(whole) + static_cast<double>(fraction) / static_cast<double>(pow10(digits));
    return negative ? -v : v;
}

std::optional<Decimal> parseDecimal(std::string_view s) {
    Decimal d;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) d.negative = s.front() == '-', s.remove_prefix(1);
    size_t i = 0;
    int wholeDigits = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++wholeDigits) {
        // Tested before the multiplication, so the whole part can't pass 1000000009 or overflow.
        if (d.whole > 100'000'000) return std::nullopt;
        d.whole = d.whole * 10 + static_cast<uint64_t>(s[i] - '0');
    }
    if (i < s.size() && s[i] == '.') {
        // Digits after the twelfth are cut off, not rounded, but must still be digits.
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i)
            if (d.digits < 12) d.fraction = d.fraction * 10 + static_cast<uint64_t>(s[i] - '0'), ++d.digits;
    }
    // A lone sign or dot has no digits and fails; "5." and ".5" pass.
    if (i != s.size() || wholeDigits + d.digits == 0) return std::nullopt;
    return d;
}

std::optional<std::vector<TiffEntry>> gpsEntries(const GpsPosition& p, std::string* problem) {
    const auto fail = [&](std::string why) -> std::optional<std::vector<TiffEntry>> {
        if (problem) *problem = std::move(why);
        return std::nullopt;
    };
    const std::optional<Decimal> lat = parseDecimal(p.lat), lng = parseDecimal(p.lng), alt = parseDecimal(p.alt);
    if (!lat || lat->value() < -90 || lat->value() > 90) return fail("bad latitude '" + p.lat + "'");
    if (!lng || lng->value() < -180 || lng->value() > 180) return fail("bad longitude '" + p.lng + "'");
    // The limit holds below sea level too, as whole has no sign. With twelve decimals the scaled
    // altitude stays near 10^18, within 64 bits.
    if (!alt || alt->whole > 1'000'000) return fail("bad altitude '" + p.alt + "'");

    using namespace std::chrono;
    // floor goes to the earlier midnight even before 1970, so the time within the day is never
    // negative.
    const sys_days day = floor<days>(p.utc);
    const year_month_day ymd{day};
    if (!ymd.ok() || ymd.year() < year{1} || ymd.year() > year{9999}) return fail("bad trigger time");
    const check::Micros inDay = p.utc - day;
    const int64_t us = inDay.count();
    char date[16];
    std::snprintf(date, sizeof date, "%04d:%02u:%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                  static_cast<unsigned>(ymd.day()));

    std::vector<TiffEntry> e;
    // The explicit length keeps the two NULs, where a plain literal would end.
    e.push_back(bytes(0x0000, std::string("\2\3\0\0", 4)));
    // A negative zero such as "-0.0" counts as north.
    e.push_back(ascii(0x0001, lat->negative && lat->value() != 0 ? "S" : "N"));
    e.push_back(rationals(0x0002, dms(*lat)));
    e.push_back(ascii(0x0003, lng->negative && lng->value() != 0 ? "W" : "E"));
    e.push_back(rationals(0x0004, dms(*lng)));
    e.push_back(bytes(0x0005, std::string(1, alt->negative && alt->value() != 0 ? '\1' : '\0')));
    e.push_back(rationals(0x0006, {rational(alt->whole * pow10(alt->digits) + alt->fraction, pow10(alt->digits))}));
    // 13:05:07.25 becomes 13/1, 5/1 and 29/4.
    e.push_back(rationals(0x0007, {rational(static_cast<uint64_t>(us / 3'600'000'000), 1),
                                   rational(static_cast<uint64_t>(us / 60'000'000 % 60), 1),
                                   rational(static_cast<uint64_t>(us % 60'000'000), 1'000'000)}));
    e.push_back(ascii(0x0012, "WGS-84"));
    e.push_back(ascii(0x001D, date));
    // GPSHPositioningError in millimetres' resolution, the accuracy's own precision or finer.
    if (p.horizontalError && *p.horizontalError > 0 && *p.horizontalError < 4e6)
        e.push_back(rationals(0x001F, {rational(static_cast<uint64_t>(std::llround(*p.horizontalError * 1000)), 1000)}));
    return e;
}

}  // namespace morvane::geotag
