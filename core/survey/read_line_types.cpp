#include "core/survey/read_line_types.h"

#include <string>

#include "core/working_text.h"

namespace morvane {

std::vector<int16_t> readLineTypes(std::string_view readLines, const FmtCatalogue& formats) {
    std::vector<int16_t> types;
    // Kept lines mostly share one name (the keyword's): the last one's answer is kept.
    std::string lastName;
    int16_t lastType = kNoFormat;
    bool known = false;
    forEachLine(readLines, [&](std::string_view line) {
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
