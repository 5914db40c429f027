#pragma once
// The position columns of an export in the system and the height datum asked for: the
// log's own number texts where nothing changes (WGS 84 degrees, heights in their datum),
// PROJ's numbers with as many decimals as keep millimetres where something does.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/check/flight_check.h"
#include "core/check/height_datum.h"

namespace morvane::check {

struct PositionTexts {
    std::string_view lat, lng, alt;  // the log's texts
    int64_t line = 0;                // the kept line, for a message
};

struct PositionColumns {
    std::vector<std::array<std::string, 3>> xyz;  // per row: x (easting, longitude), y (northing, latitude), height
    bool projected = false;
    std::string code = "EPSG:4326";
    std::string coordinates;  // for the reports: "EPSG:4326 (WGS 84), longitude and latitude in degrees"
    HeightDatum heights = HeightDatum::Msl;
};

// rows: the matched triggers in the order written. Throws the Failure of a system that PROJ
// does not know or that does not cover the flight, or of a number it cannot read.
PositionColumns positionColumns(const std::vector<PositionTexts>& rows, HeightDatum source, const ExportOptions& options);

// A pair to write: its trigger (index into the report's triggers) and the angles' texts.
struct ExportRow {
    size_t trigger = 0;
    std::string_view angles[3];
};

// The layout's file from the written pairs in order, positions parallel to rows in the source
// datum, the accuracies per trigger: the writer behind exportPositions, for positions that
// come from elsewhere than the log's lines (a PPK solution's events).
ExportResult exportRows(const FlightReport& report, const std::vector<ExportRow>& rows, const std::vector<PositionTexts>& positions,
                        HeightDatum source, const TriggerAccuracies& accuracies, const ExportOptions& options);

// The accuracy columns' texts.
std::array<std::string, 2> accuracyTexts(const Accuracy& accuracy);

}  // namespace morvane::check
