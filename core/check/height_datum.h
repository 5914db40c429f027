#pragma once
// What a height is above. The log's Alt and GPSAlt are above mean sea level (the receiver's
// geoid, EGM96 in most receivers), RelAlt above home; PPK solutions give ellipsoidal heights.
// Every height that Morvane writes says which one it is.
#include <string_view>

namespace morvane::check {

enum class HeightDatum { Msl, Ellipsoid, Home };

// The datum of a column of the trigger lines by its name: Alt and GPSAlt above sea level,
// RelAlt relative to home.
HeightDatum columnDatum(std::string_view column);

// "above mean sea level (EGM96)", "ellipsoidal, WGS 84", "relative to home".
std::string_view heightDatumText(HeightDatum datum);

// What a height of the source datum is written as when the user asks for wanted (Msl or
// Ellipsoid): heights relative to home cannot be converted and stay so.
HeightDatum heightWritten(HeightDatum source, HeightDatum wanted);

}  // namespace morvane::check
