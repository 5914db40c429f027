// The import files of OpenDroneMap, Pix4D and Metashape from the pairs by time.
#include <array>
#include <string>
#include <vector>

#include "core/check/check_texts.h"
#include "core/check/check_texts.h"
#include "core/check/export_layouts.h"
#include "core/check/export_positions.h"
#include "core/check/flight_check.h"
#include "core/check/trigger_lines.h"
#include "core/failures.h"
#include "core/flightlog/column_names.h"
#include "core/platform/native_path.h"

namespace morvane::check {
namespace {

// The first line: geo.txt's coordinate system, Metashape's column names; "" for none.
std::string headerOf(const ExportLayout& layout, const PositionColumns& columns, bool angles, bool accuracies) {
    // A layout with a system line gets the code alone: the column names below are never consulted
    // for it, whatever the flags say.
    if (layout.systemLine) return columns.code + "\n";
    const std::string_view names = columns.projected ? layout.projectedHeader : layout.header;
    if (names.empty()) return {};
    // Names, then angles, then accuracies: exportRows appends a row's fields in this same order,
    // so changing one side alone would put values under the wrong names.
    return std::string(names) + std::string(angles ? layout.angleColumns : "") +
           std::string(accuracies ? layout.accuracyColumns : "") + "\n";
}

}  // namespace

// Picks each written trigger's values out of its log line as text and leaves conversion and layout
// to exportRows. A missing format, column or value throws, so no export ever comes out with holes
// in its positions.
ExportResult exportPositions(const Survey& survey, const FlightReport& report, const ExportOptions& options) {
    if (report.ambiguous) throw CheckFailure(Text::AmbiguousExport, {});
    const std::vector<std::string_view> lines = keptLines(survey.ReadLines);
    const std::string_view altitudeColumn = altitudeChoice(options.altitude).column;
    std::vector<ExportRow> rows;
    std::vector<PositionTexts> positions;
    // rows and positions grow together, one entry each per written trigger, and exportRows relies
    // on the same index meaning the same photo in both.
    for (size_t i = 0; i < report.triggers.size(); ++i) {
        const TriggerRow& t = report.triggers[i];
        if (!report.written(t) || t.line < 1 || static_cast<size_t>(t.line) > lines.size()) continue;
        const std::string_view line = lines[static_cast<size_t>(t.line - 1)];
        const MessageFormat* format = survey.LogFormats.ofKeptLine(line, t.line - 1, lines.size());
        if (!format) throw CheckFailure(Text::NoFmtForLine, {std::to_string(t.line)});
        const auto value = [&](std::string_view name) {
            // Field 0 means that the format has no such column.
            const int field = fieldOfColumn(*format, name);
            if (field == 0) throw CheckFailure(Text::NoColumn, {format->name, std::string(name)});
            const std::string_view v = fieldText(line, field);
            if (v.empty()) throw CheckFailure(Text::NoValue, {std::to_string(t.line), std::string(name)});
            return v;
        };
        positions.push_back({value("Lat"), value("Lng"), value(altitudeColumn), t.line});
        // The row carries the trigger's index, not its own: once a trigger is skipped the two
        // differ, and the photo and the accuracy are looked up by trigger.
        ExportRow row{i, {}};
        if (options.withAngles) {
            row.angles[0] = value("Yaw");
            row.angles[1] = value("Pitch");
            row.angles[2] = value("Roll");
        }
        rows.push_back(row);
    }

    return exportRows(report, rows, positions, columnDatum(altitudeColumn),
                      accuracyForTriggers(survey, report, options.accuracy,
                                          options.gpsAccuracies ? *options.gpsAccuracies : GpsAccuracyLog{}),
                      options);
}

ExportResult exportRows(const FlightReport& report, const std::vector<ExportRow>& rows, const std::vector<PositionTexts>& positions,
                        HeightDatum source, const TriggerAccuracies& accuracies, const ExportOptions& options) {
    // Checked again because this function can be called with rows that did not come through
    // exportPositions.
    if (report.ambiguous) throw CheckFailure(Text::AmbiguousExport, {});
    const ExportLayout& layout = exportLayout(options.format);
    const std::string_view refused = layout.refused;

    // Photo names are written as the file system holds them, so a name that the layout
    // would split or cut is refused, all of them named at once.
    std::string bad;
    // Runs over the report's written triggers rather than over rows, so a refused name stops the
    // export even if its trigger gave no row.
    for (const TriggerRow& t : report.triggers) {
        if (!report.written(t)) continue;
        const std::string& name = report.photos[static_cast<size_t>(t.photo)].name;
        // A package that takes a first line beginning with this character for a comment.
        const bool comment = layout.refusedFirst != 0 && name.starts_with(layout.refusedFirst);
        if (name.find_first_of(refused) != std::string::npos || comment) bad += (bad.empty() ? "" : ", ") + name;
    }
    if (!bad.empty())
        throw CheckFailure(Text::NamesRefused, {std::string(layout.whatChinese), bad}, {std::string(layout.what), bad});

    // The conversions, all before a byte is written.
    const PositionColumns columns = positionColumns(positions, source, options);
    ExportResult result;
    result.heights = heightDatumText(columns.heights);
    result.coordinates = columns.coordinates;
    result.datum = columns.heights;
    result.system = columns.code;
    // One decision for header and rows alike. A layout that needs angles before accuracies gets no
    // accuracy columns without withAngles, even when accuracies are known; the warning below then
    // tells the user.
    const bool accuracyColumns =
        accuracies.source != AccuracySource::None && (!layout.accuracyNeedsAngles || options.withAngles);
    result.accuracies = accuracySourceText(accuracies);
    result.accuracyWritten = accuracyColumns;
    if (accuracies.source != AccuracySource::None && !accuracyColumns) {
        result.accuracies = "none written (" + result.accuracies + ")";
        result.warnings.push_back("the " + std::string(layout.caption) +
                                  " holds accuracies only after the angles (--with-angles): none written");
    }

    std::string out = headerOf(layout, columns, options.withAngles, accuracyColumns);
    const char sep = layout.separator;
    // xyz holds x, y, height, where x is easting or longitude. A projected system always writes x
    // first; degrees are written latitude first unless the layout sets lonFirst.
    const bool xFirst = layout.lonFirst || columns.projected;
    for (size_t r = 0; r < rows.size(); ++r) {
        const std::array<std::string, 3>& xyz = columns.xyz[r];
        out += report.photos[static_cast<size_t>(report.triggers[rows[r].trigger].photo)].name;
        for (const std::string_view v : {std::string_view(xFirst ? xyz[0] : xyz[1]), std::string_view(xFirst ? xyz[1] : xyz[0]),
                                         std::string_view(xyz[2])}) {
            out += sep;
            out += v;
        }
        // Indexed by trigger: if only triggers 0 and 2 are written, row 1 takes byTrigger[2].
        const std::optional<Accuracy>& accuracy = accuracies.byTrigger[rows[r].trigger];
        // geo.txt takes its accuracy columns only after three angles: NaN stands for none.
        if (options.withAngles || (accuracy && accuracyColumns && layout.nanAngles))
            for (const std::string_view v : rows[r].angles) {
                out += sep;
                // Without withAngles the row's angles are unset, so the loop only counts the
                // fields and writes "nan" in each.
                out += options.withAngles ? v : std::string_view("nan");
            }
        // A layout with column names keeps every column, empty where a photo has none.
        const bool named = !layout.header.empty();
        // Where a photo has no accuracy, a layout with names gets two empty fields, so with a
        // comma the row ends in ",,". A layout without names simply gets a shorter row.
        if (accuracyColumns && (accuracy || named))
            for (const std::string& v : accuracy ? accuracyTexts(*accuracy) : std::array<std::string, 2>{}) {
                out += sep;
                out += v;
            }
        out += '\n';
    }
    result.bytes = std::move(out);
    return result;
}

// Keeps the bytes only; the warnings, datum and accuracy notes of the result are dropped.
std::string exportPairs(const Survey& survey, const FlightReport& report, const ExportOptions& options) {
    return exportPositions(survey, report, options).bytes;
}

}  // namespace morvane::check
