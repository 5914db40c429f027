/*
 * Turns the pairs of photo and trigger into positions from two sources: the text of the flight
 * log's own lines, or the events of a PPK solution after a height conversion. Both refuse an
 * ambiguous report first, pass over photos without a certain trigger and keep the report's photo
 * order. A failure throws, so the caller never receives a partial list.
 */
#include "core/geotag/matched_positions.h"

#include "core/check/check_texts.h"
#include "core/check/export_layouts.h"
#include "core/check/export_positions.h"
#include "core/check/trigger_lines.h"
#include "core/flightlog/column_names.h"
#include "core/failures.h"
#include "core/platform/codec.h"

namespace morvane::geotag {

std::vector<PhotoPosition> matchedPositions(const Survey& survey, const check::FlightReport& report,
                                            check::AltitudeColumn altitude, const check::TriggerAccuracies* accuracies) {
    using namespace check;
    if (report.ambiguous) throw CheckFailure(Text::AmbiguousGeotag, {});
    if (altitude == AltitudeColumn::RelAlt)
        throw Failure("RelAlt is the height above home: GPS tags take the height above sea level (Alt or GPSAlt)");
    const std::string_view altName = altitudeChoice(altitude).column;
    const std::vector<std::string_view> lines = keptLines(survey.ReadLines);
    std::vector<PhotoPosition> out;
    for (const PhotoRow& photo : report.photos) {
        // An uncertain pair is no pair to write: times cannot tell which photo took the trigger.
        if (photo.trigger < 0 || photo.uncertain()) continue;
        const TriggerRow& t = report.triggers[static_cast<size_t>(photo.trigger)];
        if (t.line < 1 || static_cast<size_t>(t.line) > lines.size()) continue;
        const std::string_view line = lines[static_cast<size_t>(t.line - 1)];
        const MessageFormat* format = survey.LogFormats.ofKeptLine(line, t.line - 1, lines.size());
        if (!format) throw CheckFailure(Text::NoFmtForLine, {std::to_string(t.line)});
        const auto value = [&](std::string_view name) {
            const int field = fieldOfColumn(*format, name);
            // Field 0 means that the format lacks the column, which ends the whole run, not just
            // this photo.
            if (field == 0) throw CheckFailure(Text::NoColumn, {cp936ToUtf8(format->name), std::string(name)});
            return std::string(fieldText(line, field));
        };
        GpsPosition position{value("Lat"), value("Lng"), value(altName), t.utc, std::nullopt};
        // A list shorter than the triggers, or an empty entry in it, leaves horizontalError unset.
        if (accuracies && static_cast<size_t>(photo.trigger) < accuracies->byTrigger.size())
            if (const auto& a = accuracies->byTrigger[static_cast<size_t>(photo.trigger)]) position.horizontalError = a->horizontal;
        out.push_back({photo.name, std::move(position)});
    }
    return out;
}

std::vector<PhotoPosition> eventPositions(const check::EventCheck& c) {
    using namespace check;
    if (c.report.ambiguous) throw CheckFailure(Text::AmbiguousGeotag, {});
    // Parallel lists with one entry per certain pair, so that positionColumns converts all the
    // events in one call.
    std::vector<size_t> triggers;
    std::vector<PositionTexts> texts;
    for (const PhotoRow& photo : c.report.photos) {
        if (photo.trigger < 0 || photo.uncertain()) continue;
        const PpkEvent& e = c.events[static_cast<size_t>(photo.trigger)];
        triggers.push_back(static_cast<size_t>(photo.trigger));
        texts.push_back({e.lat, e.lng, e.alt, e.fileLine});
    }
    ExportOptions wgs84;
    wgs84.crs = "EPSG:4326";
    wgs84.height = HeightDatum::Msl;
    const PositionColumns columns = positionColumns(texts, c.heights, wgs84);
    const TriggerAccuracies accuracies = eventAccuracies(c);
    std::vector<PhotoPosition> out;
    // Counts certain pairs, not photos, so this loop must skip exactly the photos that the first
    // one skipped, or positions shift to the wrong photos. With triggers 4, none and 7, the lists
    // hold {4, 7} and the third photo takes row 1.
    size_t row = 0;
    for (const PhotoRow& photo : c.report.photos) {
        if (photo.trigger < 0 || photo.uncertain()) continue;
        const size_t t = triggers[row];
        const auto& xyz = columns.xyz[row++];
        // The columns come as x, y, z, longitude first, while GpsPosition takes latitude first,
        // hence xyz[1] before xyz[0].
        GpsPosition position{xyz[1], xyz[0], xyz[2], c.report.triggers[t].utc, std::nullopt};
        if (t < accuracies.byTrigger.size() && accuracies.byTrigger[t]) position.horizontalError = accuracies.byTrigger[t]->horizontal;
        out.push_back({photo.name, std::move(position)});
    }
    return out;
}

}  // namespace morvane::geotag
