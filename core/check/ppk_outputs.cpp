/*
 * Writes the results of an EventCheck as a text report, as a photogrammetry export and as POS
 * text. All three rest on one pairing of indexes: trigger i of c.report is event i of c.events,
 * while the events below the wanted quality stand apart in c.leftOut. The two position outputs
 * share writtenRows, which picks the pairs to write and fills rows and positions in step, so that
 * one index serves both afterwards. The report instead lists each trigger that has a photo and
 * marks those that are not written.
 */
#include "core/check/ppk_outputs.h"

#include <cstdio>
#include <map>

#include "core/check/export_positions.h"
#include "core/check/report_text.h"

namespace morvane::check {
namespace {

std::string eventText(const PpkEvent& e) {
    return "line " + std::to_string(e.fileLine) + "  " + timeText(e.utc) + " UTC  " + std::string(qualityName(e.quality));
}

std::string deviationsText(const PpkEvent& e) {
    // The deviations are plain zeros when the file has none; printing them would look like perfect
    // accuracy.
    if (!e.hasDeviations) return "no deviations";
    char b[96];
    std::snprintf(b, sizeof b, "sdn %.3f sde %.3f sdu %.3f m", e.sdn, e.sde, e.sdu);
    return b;
}

std::string_view minQualityName(MinQuality m) {
    switch (m) {
    case MinQuality::Fix: return "fix";
    case MinQuality::Float: return "float";
    case MinQuality::Single: break;
    }
    return "single";
}

// The written pairs' positions, in trigger order.
void writtenRows(const EventCheck& c, std::vector<ExportRow>& rows, std::vector<PositionTexts>& positions) {
    // rows[r] and positions[r] must describe the same pair, so both grow together or not at all.
    // Each row keeps its trigger's index, which leads back to the event and the photo.
    for (size_t i = 0; i < c.report.triggers.size(); ++i) {
        if (!c.report.written(c.report.triggers[i])) continue;
        const PpkEvent& e = c.events[i];
        rows.push_back({i, {}});
        positions.push_back({e.lat, e.lng, e.alt, e.fileLine});
    }
}

}  // namespace

std::string eventReportText(const EventCheck& c) {
    std::string out = reportText(c.report);
    // The events left out are counted too, so the number is that of the event file, not of the
    // events offered for pairing.
    out += "\nEvent file: " + (c.fileName.empty() ? std::string() : c.fileName + ", ") +
           std::to_string(c.events.size() + c.leftOut.size()) + " events, times in " + c.timeSystem + ", heights " +
           std::string(heightDatumText(c.heights)) + (c.heightsStated ? "" : " (the header does not say: RTKLIB's default)") + "\n";
    // Sorted by the Q number, not by quality, so PPP comes last: "120 fix, 3 float, 2 PPP".
    std::map<int, int> byQuality;
    for (const PpkEvent& e : c.events) ++byQuality[static_cast<int>(e.quality)];
    for (const PpkEvent& e : c.leftOut) ++byQuality[static_cast<int>(e.quality)];
    std::string q;
    for (const auto& [quality, n] : byQuality)
        q += (q.empty() ? "" : ", ") + std::to_string(n) + " " + std::string(qualityName(static_cast<SolutionQuality>(quality)));
    out += "Solutions: " + q + "; taken: " + std::string(minQualityName(c.minQuality)) + " and better (--min-quality)\n";
    if (!c.leftOut.empty()) {
        out += "Events below the quality taken, left unmatched (" + std::to_string(c.leftOut.size()) + "):\n";
        for (const PpkEvent& e : c.leftOut) out += "  " + eventText(e) + "\n";
    }
    out += "Pairs with their solution:\n";
    for (size_t i = 0; i < c.report.triggers.size(); ++i) {
        const TriggerRow& t = c.report.triggers[i];
        // Triggers without a photo have no solution line here.
        if (t.photo < 0) continue;
        const PpkEvent& e = c.events[i];
        out += "  " + c.report.photos[static_cast<size_t>(t.photo)].name + "  " + eventText(e) + "  ns " +
               std::to_string(e.satellites) + "  " + deviationsText(e) + (c.report.written(t) ? "" : "  (uncertain: not written)") +
               "\n";
    }
    // Only a check made with a flight log has this part.
    if (c.log) {
        const LogComparison& l = *c.log;
        out += "Events against the log's trigger lines: " + std::to_string(l.matched) + " pairs, event minus line " +
               secondsText(l.offset) + (l.ambiguous ? " (ambiguous: the times cannot tell which event is whose)" : "") + "\n";
        out += "Trigger lines that the receiver did not mark (" + std::to_string(l.unmarked.size()) + "):\n";
        for (const TriggerRow& t : l.unmarked) out += "  " + lineText(t, Language::English) + "  " + timeText(t.utc) + " UTC\n";
        out += "Events without a trigger line (" + std::to_string(l.withoutTrigger.size()) + "):\n";
        for (const PpkEvent& e : l.withoutTrigger) out += "  " + eventText(e) + "\n";
        if (!l.uncertain.empty()) {
            out += "Uncertain (" + std::to_string(l.uncertain.size()) + "):\n";
            for (const auto& [t, e] : l.uncertain) out += "  " + lineText(t, Language::English) + " or " + eventText(e) + "\n";
        }
    }
    return out;
}

ExportResult exportEvents(const EventCheck& c, const ExportOptions& options) {
    std::vector<ExportRow> rows;
    std::vector<PositionTexts> positions;
    writtenRows(c, rows, positions);
    ExportOptions o = options;
    // Set on a copy, overriding whatever the caller asked for.
    o.withAngles = false;  // a receiver knows no attitude
    return exportRows(c.report, rows, positions, c.heights, eventAccuracies(c), o);
}

std::string pairEventsByTime(const EventCheck& c, const ExportOptions& options) {
    std::vector<ExportRow> rows;
    std::vector<PositionTexts> positions;
    writtenRows(c, rows, positions);
    ExportOptions o = options;
    // The POS text holds latitude and longitude in degrees, so a coordinate system chosen by the
    // caller is replaced.
    o.crs = "EPSG:4326";
    const PositionColumns columns = positionColumns(positions, c.heights, o);
    std::string out;
    for (size_t r = 0; r < rows.size(); ++r) {
        const TriggerRow& t = c.report.triggers[rows[r].trigger];
        const PpkEvent& e = c.events[rows[r].trigger];
        // Stays empty without deviations, and the line then ends after Q and its comma instead of
        // claiming zeros.
        char sd[96] = "";
        if (e.hasDeviations) std::snprintf(sd, sizeof sd, "%.4f,%.4f,%.4f,", e.sdn, e.sde, e.sdu);
        // xyz has the longitude first, hence [1] before [0]. A line reads "IMG_1.JPG
        // 35.1,139.2,50.0,1,0.0100,0.0120,0.0200,". The photo index needs a paired trigger, which
        // written() has to vouch for.
        out += c.report.photos[static_cast<size_t>(t.photo)].name + "    " + columns.xyz[r][1] + "," + columns.xyz[r][0] + "," +
               columns.xyz[r][2] + "," + std::to_string(static_cast<int>(e.quality)) + "," + sd + "\n";
    }
    return out;
}

}  // namespace morvane::check
