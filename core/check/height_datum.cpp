/*
 * Names what a height is measured from: by its column, for a report's text, and after the user's
 * choice of datum.
 */
#include "core/check/height_datum.h"

namespace morvane::check {

// Any name other than RelAlt, even an unknown one, counts as Msl.
HeightDatum columnDatum(std::string_view column) { return column == "RelAlt" ? HeightDatum::Home : HeightDatum::Msl; }

std::string_view heightDatumText(HeightDatum datum) {
    switch (datum) {
    case HeightDatum::Ellipsoid: return "ellipsoidal, WGS 84";
    case HeightDatum::Home: return "relative to home";
    case HeightDatum::Msl: break;
    }
    return "above mean sea level (EGM96)";
}

HeightDatum heightWritten(HeightDatum source, HeightDatum wanted) { return source == HeightDatum::Home ? source : wanted; }

}  // namespace morvane::check
