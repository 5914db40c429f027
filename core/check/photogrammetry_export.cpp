// The import files of OpenDroneMap, Pix4D and Metashape from the pairs by time.
#include <string>
#include <vector>

#include "core/check/flight_check.h"
#include "core/check/trigger_lines.h"
#include "core/failures.h"
#include "core/platform/native_path.h"

namespace morvane::check {
namespace {

struct Layout {
    const char* header;   // written first, "" for none
    char separator;
    bool lonFirst;        // x = longitude before y = latitude
    const char* refused;  // characters that a name of this layout cannot hold
    const char* what;     // the layout's name, and why the names are refused
};

Layout layoutOf(ExportFormat f, bool withAngles) {
    switch (f) {
    case ExportFormat::Odm:
        return {"EPSG:4326\n", ' ', true, " \t\r\n", "geo.txt (names with a space, a tab or a line break)"};
    case ExportFormat::Pix4d:
        return {"", ',', false, ",\r\n", "the Pix4D file (names with a comma or a line break)"};
    case ExportFormat::Metashape:
        return {withAngles ? "label,longitude,latitude,altitude,yaw,pitch,roll\n" : "label,longitude,latitude,altitude\n",
                ',', true, ",\r\n", "the Metashape file (names with a comma or a line break)"};
    }
    return {};
}

std::string_view altitudeName(AltitudeColumn a) {
    switch (a) {
    case AltitudeColumn::RelAlt: return "RelAlt";
    case AltitudeColumn::GpsAlt: return "GPSAlt";
    case AltitudeColumn::Alt: break;
    }
    return "Alt";
}

}  // namespace

std::string exportPairs(const Survey& survey, const FlightReport& report, const ExportOptions& options) {
    if (report.ambiguous) throw Failure("The clock offset is ambiguous: choose one before exporting the pairs");
    const Layout layout = layoutOf(options.format, options.withAngles);
    const std::string_view refused = layout.refused;

    // Photo names are written as the file system holds them, so a name that the layout
    // would split or cut is refused, all of them named at once.
    std::string bad;
    for (const TriggerRow& t : report.triggers) {
        if (t.photo < 0) continue;
        const std::string& name = report.photos[static_cast<size_t>(t.photo)].name;
        // Pix4D takes a first line that begins with "#" for a comment.
        const bool comment = options.format == ExportFormat::Pix4d && name.starts_with('#');
        if (name.find_first_of(refused) != std::string::npos || comment) bad += (bad.empty() ? "" : ", ") + pathText(name);
    }
    if (!bad.empty()) throw Failure(std::string("These photo names cannot be written in ") + layout.what + ": " + bad);

    const std::vector<std::string_view> lines = keptLines(survey.ReadLines);
    std::string out = layout.header;
    const char sep = layout.separator;
    for (const TriggerRow& t : report.triggers) {
        if (t.photo < 0 || t.line < 1 || static_cast<size_t>(t.line) > lines.size()) continue;
        const std::string_view line = lines[static_cast<size_t>(t.line - 1)];
        const MessageFormat* format = survey.LogFormats.ofLineAt(line, t.line - 1);
        if (!format) throw Failure("The log has no FMT line for line " + std::to_string(t.line));
        const auto value = [&](std::initializer_list<std::string_view> names) {
            const int field = columnOf(*format, names);
            if (field == 0) throw Failure("The " + format->name + " lines have no " + std::string(*names.begin()) + " column");
            const std::string_view v = fieldText(line, field);
            if (v.empty()) throw Failure("Line " + std::to_string(t.line) + " has no " + std::string(*names.begin()) + " value");
            return v;
        };
        const std::string_view lat = value({"Lat"}), lng = value({"Lng", "Lon"}), alt = value({altitudeName(options.altitude)});
        out += report.photos[static_cast<size_t>(t.photo)].name;
        for (const std::string_view v : {layout.lonFirst ? lng : lat, layout.lonFirst ? lat : lng, alt}) {
            out += sep;
            out += v;
        }
        if (options.withAngles)
            for (const std::string_view v : {value({"Yaw", "Y"}), value({"Pitch", "P"}), value({"Roll", "R"})}) {
                out += sep;
                out += v;
            }
        out += '\n';
    }
    return out;
}

}  // namespace morvane::check
