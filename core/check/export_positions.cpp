/*
 * Produces the coordinate and accuracy texts of an export. positionColumns settles the height
 * datum and the system first, then either copies the log's texts or parses them, converts all rows
 * in one call and formats the results. An unknown system or an unreadable number throws, so the
 * caller gets no partly filled columns.
 */
#include "core/check/export_positions.h"

#include <charconv>

#include "core/check/check_texts.h"
#include "core/check/position_converter.h"
#include "core/failures.h"
#include "core/platform/codec.h"

namespace morvane::check {
namespace {

// The whole text must be one number: from_chars skips no leading space and takes no plus sign, and
// leftover characters, as in "12.5m", throw as well.
double number(std::string_view text, std::string_view column, int64_t line) {
    double v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc{} || r.ptr != text.data() + text.size())
        throw CheckFailure(Text::NoReadableValue, {std::to_string(line), std::string(column)});
    return v;
}

std::string fixed(double v, int decimals) {
    char b[64];
    std::string s(b, std::to_chars(b, b + sizeof b, v, std::chars_format::fixed, decimals).ptr);
    // A value that rounds to zero is written without its sign.
    if (s.starts_with('-') && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
    return s;
}

}  // namespace

PositionColumns positionColumns(const std::vector<PositionTexts>& rows, HeightDatum source, const ExportOptions& options) {
    PositionColumns c;
    c.heights = heightWritten(source, options.height);
    const std::string crs = canonicalCrs(options.crs);
    if (crs.empty()) throw CheckFailure(Text::UnknownSystem, {cp936ToUtf8(utf8ToCp936(options.crs))});
    // Neither position nor height changes here, so copying keeps the logged digits without a round
    // trip through double.
    if (crs == "EPSG:4326" && c.heights == source) {
        c.coordinates = "EPSG:4326 (WGS 84), longitude and latitude in degrees";
        for (const PositionTexts& r : rows) c.xyz.push_back({std::string(r.lng), std::string(r.lat), std::string(r.alt)});
        return c;
    }
    std::vector<GeoPosition> positions;
    positions.reserve(rows.size());
    for (const PositionTexts& r : rows)
        positions.push_back({number(r.lat, "Lat", r.line), number(r.lng, "Lng", r.line), number(r.alt, "altitude", r.line)});
    // The first row's position tells the converter where the flight is, which "utm" needs to pick
    // its zone; without rows a default position takes its place.
    const PositionConverter converter({crs, source, options.height}, positions.empty() ? GeoPosition{} : positions.front());
    c.projected = converter.projected();
    c.code = converter.code();
    c.coordinates = c.code + " (" + converter.name() + "), " +
                    (c.projected ? "easting and northing" : "longitude and latitude in degrees");
    const std::vector<MappedPosition> mapped = converter.convert(positions);
    for (size_t i = 0; i < rows.size(); ++i) {
        const MappedPosition& m = mapped[i];
        // mapped runs parallel to rows. Position and height are decided separately, so a change of
        // height datum alone keeps the logged longitude and latitude texts.
        c.xyz.push_back({converter.movesXY() ? fixed(m.x, converter.decimals()) : std::string(rows[i].lng),
                         converter.movesXY() ? fixed(m.y, converter.decimals()) : std::string(rows[i].lat),
                         converter.movesHeight() ? fixed(m.height, 3) : std::string(rows[i].alt)});
    }
    return c;
}

std::array<std::string, 2> accuracyTexts(const Accuracy& accuracy) {
    return {metresText(accuracy.horizontal), metresText(accuracy.vertical)};
}

}  // namespace morvane::check
