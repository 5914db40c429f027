// The import files of OpenDroneMap, Pix4D and Metashape from the pairs by time.
#include <string>
#include <vector>

#include "core/check/check_texts.h"
#include "core/check/export_layouts.h"
#include "core/check/flight_check.h"
#include "core/check/trigger_lines.h"
#include "core/failures.h"
#include "core/flightlog/column_names.h"
#include "core/platform/native_path.h"

namespace morvane::check {

std::string exportPairs(const Survey& survey, const FlightReport& report, const ExportOptions& options) {
    if (report.ambiguous) throw CheckFailure(Text::AmbiguousExport, {});
    const ExportLayout& layout = exportLayout(options.format);
    const std::string_view refused = layout.refused;

    // Photo names are written as the file system holds them, so a name that the layout
    // would split or cut is refused, all of them named at once.
    std::string bad;
    for (const TriggerRow& t : report.triggers) {
        if (!report.written(t)) continue;
        const std::string& name = report.photos[static_cast<size_t>(t.photo)].name;
        // A package that takes a first line beginning with this character for a comment.
        const bool comment = layout.refusedFirst != 0 && name.starts_with(layout.refusedFirst);
        if (name.find_first_of(refused) != std::string::npos || comment) bad += (bad.empty() ? "" : ", ") + name;
    }
    if (!bad.empty())
        throw CheckFailure(Text::NamesRefused, {std::string(layout.whatChinese), bad}, {std::string(layout.what), bad});

    const std::vector<std::string_view> lines = keptLines(survey.ReadLines);
    std::string out(options.withAngles ? layout.angleHeader : layout.header);
    const char sep = layout.separator;
    for (const TriggerRow& t : report.triggers) {
        if (!report.written(t) || t.line < 1 || static_cast<size_t>(t.line) > lines.size()) continue;
        const std::string_view line = lines[static_cast<size_t>(t.line - 1)];
        const MessageFormat* format = survey.LogFormats.ofLineAt(line, t.line - 1);
        if (!format) throw CheckFailure(Text::NoFmtForLine, {std::to_string(t.line)});
        const auto value = [&](std::string_view name) {
            const int field = fieldOfColumn(*format, name);
            if (field == 0) throw CheckFailure(Text::NoColumn, {format->name, std::string(name)});
            const std::string_view v = fieldText(line, field);
            if (v.empty()) throw CheckFailure(Text::NoValue, {std::to_string(t.line), std::string(name)});
            return v;
        };
        const std::string_view lat = value("Lat"), lng = value("Lng"), alt = value(altitudeChoice(options.altitude).column);
        out += report.photos[static_cast<size_t>(t.photo)].name;
        for (const std::string_view v : {layout.lonFirst ? lng : lat, layout.lonFirst ? lat : lng, alt}) {
            out += sep;
            out += v;
        }
        if (options.withAngles)
            for (const std::string_view v : {value("Yaw"), value("Pitch"), value("Roll")}) {
                out += sep;
                out += v;
            }
        out += '\n';
    }
    return out;
}

}  // namespace morvane::check
