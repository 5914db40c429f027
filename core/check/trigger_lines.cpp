/*
 * Turns the kept log lines into trigger rows with a UTC time, a camera and a position. Each line
 * is matched to its format, which gives the field numbers by column name; the fields are then cut
 * out as text and parsed. A missing format or time column stops the whole read with a
 * CheckFailure, while an unusable time drops and counts just that line.
 */
#include "core/check/trigger_lines.h"

#include <algorithm>
#include <charconv>

#include "core/check/check_texts.h"
#include "core/check/gps_time.h"
#include "core/failures.h"
#include "core/flightlog/column_names.h"
#include "core/trimmed.h"
#include "core/working_text.h"

namespace morvane::check {
namespace {

template <class T>
bool parseNumber(std::string_view s, T& v) {
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole field must be consumed, so "12a" returns false, although v already holds 12 by
    // then.
    return r.ec == std::errc{} && r.ptr == s.data() + s.size();
}

}  // namespace

std::vector<std::string_view> keptLines(std::string_view readLines) {
    std::vector<std::string_view> lines;
    forEachLine(readLines, [&](std::string_view line) { lines.push_back(line); });
    return lines;
}

std::string_view fieldText(std::string_view line, int field) {
    // Each pass cuts through one comma: field 1 of "CAM, 5,7" leaves " 5,7", which ends as "5".
    for (int i = 0; i < field; ++i) {
        const size_t comma = line.find(',');
        if (comma == std::string_view::npos) return {};
        line.remove_prefix(comma + 1);
    }
    return trimmed(line.substr(0, line.find(',')));
}

TriggerLog readTriggers(const Survey& survey) {
    const std::vector<std::string_view> lines = keptLines(survey.ReadLines);
    if (lines.empty()) throw CheckFailure(Text::NoTriggerLines, {});
    TriggerLog log;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const MessageFormat* format = survey.LogFormats.ofKeptLine(line, static_cast<int64_t>(i), lines.size());
        if (!format) {
            const std::string name(trimmed(line.substr(0, line.find(','))));
            throw CheckFailure(Text::NoFmtFor, {name});
        }
        // Field 0 is the message name, so 0 can stand for a column that the format lacks.
        const int timeField = format->fieldOf("GPSTime"), weekField = format->fieldOf("GPSWeek");
        if (timeField == 0 || weekField == 0)
            throw CheckFailure(Text::NoTimeColumns, {format->name});
        int64_t ms = 0, week = 0;
        if (!parseNumber(fieldText(line, timeField), ms) || !parseNumber(fieldText(line, weekField), week) ||
            !isGpsTime(week, ms)) {
            ++log.untimed;
            continue;
        }
        TriggerRow row;
        row.line = static_cast<int64_t>(i) + 1;
        if (i < survey.ReadLineNumbers.size()) row.fileLine = survey.ReadLineNumbers[i];
        row.utc = gpsToUtc(week, ms);
        if (const int f = format->fieldOf("I")) parseNumber(fieldText(line, f), row.camera);
        const auto text = [&](std::string_view name, double& value) {
            const int f = fieldOfColumn(*format, name);
            const std::string_view t = f ? fieldText(line, f) : std::string_view{};
            // A failed parse can leave a partial number behind, hence the reset to 0; the returned
            // text still shows what the log held.
            if (!parseNumber(t, value)) value = 0;
            return std::string(t);
        };
        row.lat = text("Lat", row.latDeg);
        row.lng = text("Lng", row.lngDeg);
        row.alt = text("Alt", row.altM);
        if (std::find(log.cameras.begin(), log.cameras.end(), row.camera) == log.cameras.end())
            log.cameras.push_back(row.camera);
        log.rows.push_back(std::move(row));
    }
    std::sort(log.cameras.begin(), log.cameras.end());
    return log;
}

}  // namespace morvane::check
