#pragma once
// What the geotagging writes: each photo that the flight check matched for certain (never an
// uncertain pair), with the values of its own trigger line by column name. The one place that
// turns the check's pairs into positions.
#include <string>
#include <vector>

#include "core/check/flight_check.h"
#include "core/check/ppk_check.h"
#include "core/geotag/gps_values.h"
#include "core/survey/survey.h"

namespace morvane::geotag {

struct PhotoPosition {
    std::string name;  // the photo's native file name in the report's photo folder
    GpsPosition position;
};

// In the photos' listing order. Throws the Failure that the user must see: the offset is
// ambiguous, the lines lack a column, RelAlt asked for (it is above home, not sea level).
// accuracies, when given (parallel to the report's triggers), give each photo its
// GPSHPositioningError from the horizontal accuracy.
std::vector<PhotoPosition> matchedPositions(const Survey& survey, const check::FlightReport& report,
                                            check::AltitudeColumn altitude, const check::TriggerAccuracies* accuracies = nullptr);

// The same from a PPK solution's events: each certain pair's event position, its height
// converted to sea level (GPSAltitude's datum) from the file's, its GPSHPositioningError
// from the event's horizontal deviation. Throws the Failure of an ambiguous offset or of a
// height that PROJ cannot convert.
std::vector<PhotoPosition> eventPositions(const check::EventCheck& check);

}  // namespace morvane::geotag
