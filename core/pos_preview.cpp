#include "core/pos_preview.h"

#include "core/columns_by_name.h"
#include "core/survey/extraction.h"

namespace morvane {
namespace {

// The extraction itself on one line, without the line end it adds.
std::string extractLine(std::string_view line, const FieldFlags& flags) {
    std::string out = extractFields(line, flags);
    if (out.ends_with("\r\n")) out.resize(out.size() - 2);
    return out;
}

FieldFlags onlyField(int n) {
    FieldFlags one;
    one[n] = 1;
    return one;
}

}  // namespace

std::optional<std::string_view> firstLineWithKeyword(std::string_view text, std::string_view keyword) {
    if (keyword.empty()) return std::nullopt;
    // The working text holds no NUL, so a line starts at the text's start or after CR or LF.
    for (size_t at = text.find(keyword); at != std::string_view::npos; at = text.find(keyword, at + 1)) {
        if (at != 0 && text[at - 1] != '\r' && text[at - 1] != '\n') continue;
        const size_t end = text.find_first_of(std::string_view("\r\n\0", 3), at);
        return text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    }
    return std::nullopt;
}

PosPreview makePosPreview(std::optional<std::string_view> line, const FieldFlags& flags, const MessageFormat* format) {
    PosPreview p;
    p.fromSample = !line.has_value();
    p.line = line ? std::string(*line) : std::string(kSampleCamLine);
    p.output = extractLine(p.line, flags);
    for (int n = 1; n <= FieldFlags::kCount; ++n) {
        if (!flags.selects(n)) continue;
        std::string text = extractLine(p.line, onlyField(n));
        if (text.empty()) continue;
        p.values.push_back({n, format ? columnOfField(*format, n) : std::string(), std::move(text)});
    }
    return p;
}

}  // namespace morvane
