#pragma once
// Positions into the coordinate system and the height datum that the user asked for, all by
// PROJ: one context per converter (one converter per export), its data (proj.db, the EGM96
// grid of proj-data) found on this machine only, never over the network.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/check/height_datum.h"

namespace morvane::check {

struct GeoPosition {
    double lat = 0, lng = 0;  // WGS 84, degrees
    double height = 0;        // metres, in the converter's source datum
};

struct MappedPosition {
    double x = 0;       // easting, or longitude in a geographic system
    double y = 0;       // northing, or latitude
    double height = 0;  // metres, in the wanted datum
};

struct PositionTarget {
    std::string crs = "EPSG:4326";  // "EPSG:N" (any geographic or projected system PROJ knows) or "utm"
    HeightDatum source = HeightDatum::Msl;
    HeightDatum wanted = HeightDatum::Msl;  // Msl or Ellipsoid; Home stays Home
};

class PositionConverter {
public:
    // first: the flight's first position, whose UTM zone "utm" stands for. Throws the
    // Failure that says what PROJ cannot do: a code it does not know, a system that is
    // neither geographic nor projected, heights to convert without the EGM96 grid.
    PositionConverter(const PositionTarget& target, const GeoPosition& first);
    ~PositionConverter();
    PositionConverter(const PositionConverter&) = delete;
    PositionConverter& operator=(const PositionConverter&) = delete;

    const std::string& code() const;  // "EPSG:32647"
    const std::string& name() const;  // "WGS 84 / UTM zone 47N", UTF-8
    bool projected() const;
    bool movesXY() const;      // false for WGS 84 degrees: the log's own texts stand
    bool movesHeight() const;  // false when the heights stay in their datum
    int decimals() const;      // of x and y: as many as keep millimetres
    HeightDatum heightDatum() const;  // what the converted heights are above

    // All of them, or none: a position that the system does not cover (outside its area of
    // use, by more than a degree) or that PROJ cannot transform throws the Failure that
    // says so.
    std::vector<MappedPosition> convert(const std::vector<GeoPosition>& positions) const;

private:
    struct Proj;
    std::unique_ptr<Proj> p_;
};

// "EPSG:326NN" north of the equator, "EPSG:327NN" south, with the zones of south-west
// Norway and Svalbard; throws a Failure beyond 84° N and 80° S, where UTM is not defined.
std::string utmCode(double lat, double lng);

// The wanted system as a code: "EPSG:N" with its authority in capitals, or "utm"; empty
// when it is neither (the text of a command line or a dialog).
std::string canonicalCrs(std::string_view text);

}  // namespace morvane::check
