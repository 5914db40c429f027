#include "core/pos_preview.h"

#include "core/columns_by_name.h"
#include "core/pos_fields.h"
#include "core/pos_lines.h"

namespace morvane {
namespace {

// The extraction itself on a copy of one line, with the fields of mask.
std::string extractLine(std::string_view line, uint32_t mask) {
    std::string out(2 * line.size() + 18, '\0');
    const PosLinesStep step = extractPosLines(line.data(), line.data() + line.size(), mask, out.data(), 1, false);
    out.resize(static_cast<size_t>(step.out - out.data()));
    if (out.ends_with("\r\n")) out.resize(out.size() - 2);
    return out;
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
    const uint32_t mask = selectedFieldMask(flags);
    p.output = extractLine(p.line, mask);
    for (int n = 1; n <= FieldFlags::kCount; ++n) {
        if ((mask >> n & 1) == 0) continue;
        std::string text = extractLine(p.line, uint32_t{1} << n);
        if (text.empty()) continue;
        p.values.push_back({n, format ? columnOfField(*format, n) : std::string(), std::move(text)});
    }
    return p;
}

}  // namespace morvane
