#include "core/survey/format_in_force.h"

#include "core/platform/codec.h"
#include "core/trimmed.h"
#include "core/working_text.h"

namespace morvane {
namespace {

std::string_view nameOf(std::string_view line) { return trimmed(line.substr(0, line.find(','))); }

std::string formatText(const MessageFormat& f) {
    std::string columns;
    for (const std::string& c : f.columns) columns += (columns.empty() ? "" : ",") + c;
    return f.format + " (" + cp936ToUtf8(columns) + ")";
}

}  // namespace

const MessageFormat* formatOfFirstLine(const Survey& survey, std::string_view keyword) {
    const std::string_view name = nameOf(keyword);
    // The first line of the name decides: the split stops there, and that one line is
    // resolved afresh, as cheap as by the read's index (which needs all the lines counted).
    int64_t index = 0;
    const MessageFormat* found = nullptr;
    forEachLineUntil(survey.ReadLines, [&](std::string_view line) {
        if (nameOf(line) == name) found = survey.LogFormats.ofLineAt(line, index);
        ++index;
        return found != nullptr;
    });
    return found ? found : survey.LogFormats.ofLine(keyword);
}

std::optional<std::string> formatChangeText(const Survey& survey, std::string_view keyword) {
    const std::string_view name = nameOf(keyword);
    // The kept lines of the name, each under its format.
    struct Run {
        const MessageFormat* format;
        int64_t first, last;
    };
    std::vector<Run> runs;
    FmtCatalogue::InForce inForce(survey.LogFormats);
    int64_t index = 0;
    forEachLine(survey.ReadLines, [&](std::string_view line) {
        ++index;
        const MessageFormat* f = inForce.next(line);
        if (nameOf(line) != name) return;
        if (!f) return;
        if (!runs.empty() && runs.back().format->format == f->format && runs.back().format->columns == f->columns) {
            runs.back().last = index;
            return;
        }
        runs.push_back({f, index, index});
    });
    if (runs.size() < 2) return std::nullopt;
    std::string text = cp936ToUtf8(std::string(name)) + " changes its format in the log: ";
    for (size_t i = 0; i < runs.size(); ++i) {
        const Run& r = runs[i];
        text += (i ? "; " : "") + formatText(*r.format) + " for line" + (r.first == r.last ? " " : "s ") +
                std::to_string(r.first) + (r.first == r.last ? "" : "-" + std::to_string(r.last));
    }
    return text;
}

}  // namespace morvane
