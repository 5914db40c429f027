#pragma once
// The values of the GPS IFD for one photo, from its trigger line's own number texts: degrees,
// minutes and seconds as exact rationals of the logged decimals (1e-7 degrees is 1 cm), the
// altitude above or below sea level, the trigger's UTC time and date, the datum.
#include <optional>
#include <string>
#include <vector>

#include "core/check/flight_report.h"
#include "core/geotag/tiff_append.h"

namespace morvane::geotag {

// One photo's position as the log wrote it.
struct GpsPosition {
    std::string lat, lng, alt;  // decimal texts: degrees (south, west negative), metres
    check::UtcTime utc{};
    std::optional<double> horizontalError{};  // metres, for GPSHPositioningError; none when unknown
};

// nullopt with *problem (UTF-8) when a text is no decimal number or out of range.
std::optional<std::vector<TiffEntry>> gpsEntries(const GpsPosition& position, std::string* problem);

// A decimal text ("-30.3484544", "572.21", "+5") as an exact fraction: negative, whole part,
// fraction digits over 10^digits; nullopt when it is not one.
struct Decimal {
    bool negative = false;
    uint64_t whole = 0, fraction = 0;
    int digits = 0;
    double value() const;
};
std::optional<Decimal> parseDecimal(std::string_view text);

}  // namespace morvane::geotag
