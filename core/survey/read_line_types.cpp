#include "core/survey/read_line_types.h"

#include <algorithm>
#include <cstring>
#include <string>


namespace morvane {
namespace {

// forEachLine's split with the line ends found by memchr, each looked for again only once
// passed: the kept text of a dense keyword is hundreds of megabytes on the read's path.
template <class F>
void forEachLineFast(std::string_view text, F&& onLine) {
    const char* p = text.data();
    const char* const end = p + text.size();
    const auto find = [&](char c) {
        const auto* at = static_cast<const char*>(std::memchr(p, c, static_cast<size_t>(end - p)));
        return at ? at : end;
    };
    const char* const nul = find('\0');  // the split stops there
    const char* cr = find('\r');
    const char* lf = find('\n');
    while (p < end) {
        if (cr < p) cr = find('\r');
        if (lf < p) lf = find('\n');
        const char* q = std::min({cr, lf, nul});
        onLine(std::string_view(p, static_cast<size_t>(q - p)));
        if (q == end || q == nul) return;
        if (*q == '\r') ++q;
        if (q < end && *q == '\n') ++q;
        p = q;
    }
}

}  // namespace

std::vector<int16_t> readLineTypes(std::string_view readLines, const FmtCatalogue& formats) {
    std::vector<int16_t> types;
    // Kept lines mostly share one name (the keyword's): the last one's answer is kept.
    std::string lastName;
    int16_t lastType = kNoFormat;
    bool known = false;
    forEachLineFast(readLines, [&](std::string_view line) {
        const std::string_view name = line.substr(0, line.find(','));
        if (!known || name != lastName) {
            const MessageFormat* f = formats.ofLine(line);
            lastName.assign(name);
            lastType = f ? static_cast<int16_t>(f->type) : kNoFormat;
            known = true;
        }
        types.push_back(lastType);
    });
    return types;
}

const MessageFormat* formatOfReadLine(const Survey& survey, size_t index, std::string_view line) {
    if (survey.ReadLineTypes.empty() && !survey.ReadLines.empty()) return survey.LogFormats.ofLine(line);
    if (index >= survey.ReadLineTypes.size() || survey.ReadLineTypes[index] == kNoFormat) return nullptr;
    return survey.LogFormats.byType(static_cast<uint8_t>(survey.ReadLineTypes[index]));
}

}  // namespace morvane
