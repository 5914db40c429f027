// The import files of OpenDroneMap, Pix4D and Metashape from the pairs by time.
#include <array>
#include <string>
#include <vector>

#include "core/check/export_positions.h"
#include "core/check/flight_check.h"
#include "core/check/trigger_lines.h"
#include "core/failures.h"
#include "core/platform/native_path.h"

namespace morvane::check {
namespace {

struct Layout {
    // The first line: geo.txt's coordinate system, Metashape's column names; "" for none.
    std::string (*header)(const PositionColumns& columns, bool angles, bool accuracies);
    char separator;
    bool lonFirst;        // x = longitude before y = latitude (projected systems: always easting first)
    const char* refused;  // characters that a name of this layout cannot hold
    const char* what;     // the layout's name, and why the names are refused
};

Layout layoutOf(ExportFormat f) {
    switch (f) {
    case ExportFormat::Odm:
        return {[](const PositionColumns& c, bool, bool) { return c.code + "\n"; }, ' ', true, " \t\r\n",
                "geo.txt (names with a space, a tab or a line break)"};
    case ExportFormat::Pix4d:
        return {[](const PositionColumns&, bool, bool) { return std::string(); }, ',', false, ",\r\n",
                "the Pix4D file (names with a comma or a line break)"};
    case ExportFormat::Metashape:
        return {[](const PositionColumns& c, bool angles, bool accuracies) {
                    return std::string(c.projected ? "label,easting,northing,altitude" : "label,longitude,latitude,altitude") +
                           (angles ? ",yaw,pitch,roll" : "") + (accuracies ? ",accuracy_xy,accuracy_z" : "") + "\n";
                },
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

ExportResult exportPositions(const Survey& survey, const FlightReport& report, const ExportOptions& options) {
    if (report.ambiguous) throw Failure("The clock offset is ambiguous: choose one before exporting the pairs");
    const Layout layout = layoutOf(options.format);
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
    struct Row {
        size_t trigger;
        std::string_view angles[3];
    };
    std::vector<Row> rows;
    std::vector<PositionTexts> positions;
    for (size_t i = 0; i < report.triggers.size(); ++i) {
        const TriggerRow& t = report.triggers[i];
        if (t.photo < 0 || t.line < 1 || static_cast<size_t>(t.line) > lines.size()) continue;
        const std::string_view line = lines[static_cast<size_t>(t.line - 1)];
        const MessageFormat* format = survey.LogFormats.ofLine(line);
        if (!format) throw Failure("The log has no FMT line for line " + std::to_string(t.line));
        const auto value = [&](std::initializer_list<std::string_view> names) {
            const int field = columnOf(*format, names);
            if (field == 0) throw Failure("The " + format->name + " lines have no " + std::string(*names.begin()) + " column");
            const std::string_view v = fieldText(line, field);
            if (v.empty()) throw Failure("Line " + std::to_string(t.line) + " has no " + std::string(*names.begin()) + " value");
            return v;
        };
        positions.push_back({value({"Lat"}), value({"Lng", "Lon"}), value({altitudeName(options.altitude)}), t.line});
        Row row{i, {}};
        if (options.withAngles) {
            row.angles[0] = value({"Yaw", "Y"});
            row.angles[1] = value({"Pitch", "P"});
            row.angles[2] = value({"Roll", "R"});
        }
        rows.push_back(row);
    }

    // The conversions and the accuracies, all before a byte is written.
    const PositionColumns columns = positionColumns(positions, columnDatum(altitudeName(options.altitude)), options);
    const TriggerAccuracies accuracies =
        accuracyForTriggers(survey, report, options.accuracy, options.gpsAccuracies ? *options.gpsAccuracies : GpsAccuracyLog{});
    ExportResult result;
    result.heights = heightDatumText(columns.heights);
    result.coordinates = columns.coordinates;
    result.datum = columns.heights;
    result.system = columns.code;
    // Pix4D reads accuracies only after the angles.
    const bool accuracyColumns = accuracies.source != AccuracySource::None &&
                                 (options.format != ExportFormat::Pix4d || options.withAngles);
    result.accuracies = accuracySourceText(accuracies);
    result.accuracyWritten = accuracyColumns;
    if (accuracies.source != AccuracySource::None && !accuracyColumns) {
        result.accuracies = "none written (" + result.accuracies + ")";
        result.warnings.push_back("the Pix4D file holds accuracies only after the angles (--with-angles): none written");
    }

    std::string out = layout.header(columns, options.withAngles, accuracyColumns);
    const char sep = layout.separator;
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::array<std::string, 3>& xyz = columns.xyz[r];
        const bool xFirst = layout.lonFirst || columns.projected;
        out += report.photos[static_cast<size_t>(report.triggers[rows[r].trigger].photo)].name;
        for (const std::string_view v : {std::string_view(xFirst ? xyz[0] : xyz[1]), std::string_view(xFirst ? xyz[1] : xyz[0]),
                                         std::string_view(xyz[2])}) {
            out += sep;
            out += v;
        }
        const std::optional<Accuracy>& accuracy = accuracies.byTrigger[rows[r].trigger];
        // geo.txt takes the 8th and 9th columns only after three angles: NaN stands for none.
        if (options.withAngles || (accuracy && accuracyColumns && options.format == ExportFormat::Odm))
            for (const std::string_view v : rows[r].angles) {
                out += sep;
                out += options.withAngles ? v : std::string_view("nan");
            }
        if (accuracyColumns && (accuracy || options.format == ExportFormat::Metashape))
            for (const std::string& v : accuracy ? accuracyTexts(*accuracy) : std::array<std::string, 2>{}) {
                out += sep;
                out += v;
            }
        out += '\n';
    }
    result.bytes = std::move(out);
    return result;
}

std::string exportPairs(const Survey& survey, const FlightReport& report, const ExportOptions& options) {
    return exportPositions(survey, report, options).bytes;
}

}  // namespace morvane::check
