// Pairing by time: the form of 提取POS then 加照片, each line with its own photo.
#include <vector>

#include "core/check/check_texts.h"
#include "core/check/flight_check.h"
#include "core/check/trigger_lines.h"
#include "core/failures.h"
#include "core/platform/native_path.h"
#include "core/survey/extraction.h"

namespace morvane::check {

namespace {
constexpr std::string_view kAfterName = "    ";
}

// Follows the report's trigger order, using each trigger's one-based line to find its text among
// the kept lines and its photo index to find the name. An ambiguous report throws before any text
// is built.
std::string pairByTime(const Survey& survey, const FlightReport& report) {
    if (report.ambiguous) throw CheckFailure(Text::AmbiguousPairing, {});
    const std::vector<std::string_view> lines = keptLines(survey.ReadLines);
    std::string out;
    for (const TriggerRow& t : report.triggers) {
        if (!report.written(t) || t.line < 1 || static_cast<size_t>(t.line) > lines.size()) continue;
        const std::string_view line = lines[static_cast<size_t>(t.line - 1)];
        out += pathText(report.photos[static_cast<size_t>(t.photo)].name);
        out += kAfterName;
        out += extractFields(line, survey.CamSetV);
    }
    return out;
}

}  // namespace morvane::check
