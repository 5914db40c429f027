#pragma once
// The one table of the photogrammetry import layouts and of the altitude columns they can
// take: the writer, the export dialog, the command line's options and its help all read
// here, so that a new layout is one row (and its ExportFormat value).
#include <array>
#include <string>
#include <string_view>

#include "core/check/flight_check.h"

namespace morvane::check {

struct ExportLayout {
    ExportFormat format;
    std::string_view option;      // the value of --format
    std::string_view helpName;    // how the help names it in the list of formats
    std::string_view caption;     // the export dialog's choice
    std::string_view fileName;    // the name the file dialog proposes
    bool systemLine;              // the first line is the coordinate system ("EPSG:4326")
    std::string_view header;      // the column names' line in degrees, without its end; "" for none
    std::string_view projectedHeader;  // the same in a projected system
    std::string_view angleColumns;     // added to the column names with the angles
    std::string_view accuracyColumns;  // added to the column names with the accuracies
    char separator;
    bool lonFirst;                // x = longitude before y = latitude (a projected system: always easting first)
    bool accuracyNeedsAngles;     // accuracies only in the form that has the angles
    bool nanAngles;               // accuracies without the angles: "nan" stands for each angle
    std::string_view refused;     // characters that a photo name of this layout cannot hold
    char refusedFirst;            // a first character that the package takes for a comment, 0: none
    std::string_view what;        // the layout's name, and why the names are refused
    std::string_view whatChinese; // the same in Chinese, for the window
};

inline constexpr std::array<ExportLayout, 3> kExportLayouts{{
    {ExportFormat::Odm, "odm", "odm (geo.txt)", "OpenDroneMap geo.txt", "geo.txt", true, "", "", "", "", ' ', true, false,
     true, " \t\r\n", 0, "geo.txt (names with a space, a tab or a line break)", "geo.txt（名字含空格、制表符或换行）"},
    {ExportFormat::Pix4d, "pix4d", "pix4d", "Pix4D CSV", "pix4d.csv", false, "", "", "", "", ',', false, true, false, ",\r\n",
     '#', "the Pix4D file (names with a comma or a line break)", "Pix4D文件（名字含逗号或换行）"},
    {ExportFormat::Metashape, "metashape", "metashape (CSV)", "Metashape CSV", "metashape.csv", false,
     "label,longitude,latitude,altitude", "label,easting,northing,altitude", ",yaw,pitch,roll", ",accuracy_xy,accuracy_z", ',',
     true, false, false, ",\r\n", 0, "the Metashape file (names with a comma or a line break)", "Metashape文件（名字含逗号或换行）"},
}};

struct AltitudeChoice {
    AltitudeColumn altitude;
    std::string_view option;  // the value of --altitude
    std::string_view column;  // the log's column, and the export dialog's choice
};

inline constexpr std::array<AltitudeChoice, 3> kAltitudeChoices{{
    {AltitudeColumn::Alt, "alt", "Alt"},
    {AltitudeColumn::RelAlt, "relalt", "RelAlt"},
    {AltitudeColumn::GpsAlt, "gpsalt", "GPSAlt"},
}};

const ExportLayout& exportLayout(ExportFormat format);
// The layout whose option is name, nullptr when none is.
const ExportLayout* exportLayoutNamed(std::string_view option);
const AltitudeChoice& altitudeChoice(AltitudeColumn altitude);
const AltitudeChoice* altitudeChoiceNamed(std::string_view option);

// "a, b or c": the options of the layouts, or of the altitudes, for messages and the help.
// first, when given, stands in front of them.
std::string layoutOptionList(std::string_view first = {}, std::string_view separator = ", ", std::string_view last = " or ");
std::string altitudeOptionList();

}  // namespace morvane::check
