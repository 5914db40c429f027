// Pairing by time: the form of 提取POS then 加照片, each line with its own photo.
#include <vector>

#include "core/check/flight_check.h"
#include "core/check/trigger_lines.h"
#include "core/failures.h"
#include "core/platform/native_path.h"
#include "core/pos_fields.h"
#include "core/pos_lines.h"

namespace morvane::check {

namespace {
constexpr std::string_view kAfterName = "    ";
}

std::string pairByTime(const Survey& survey, const FlightReport& report) {
    if (report.ambiguous) throw Failure("The clock offset is ambiguous: choose one before pairing by time");
    const std::vector<std::string_view> lines = keptLines(survey.ReadLines);
    const uint32_t mask = selectedFieldMask(survey.CamSetV);
    std::string out;
    std::vector<char> reduced;
    for (const TriggerRow& t : report.triggers) {
        if (t.photo < 0 || t.line < 1 || static_cast<size_t>(t.line) > lines.size()) continue;
        const std::string_view line = lines[static_cast<size_t>(t.line - 1)];
        // The extraction's own scan, out of place: room for 2 × the line + 18 bytes.
        reduced.resize(2 * line.size() + 18);
        const PosLinesStep step = extractPosLines(line.data(), line.data() + line.size(), mask, reduced.data(), 1, false);
        out += fromNativeName(report.photos[static_cast<size_t>(t.photo)].name);
        out += kAfterName;
        out.append(reduced.data(), static_cast<size_t>(step.out - reduced.data()));
    }
    return out;
}

}  // namespace morvane::check
