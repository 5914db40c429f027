// SplitToArgArray and the extraction: the splitter against a plain left-to-right scan, the
// fast field walk against the splitter, and the command "提取POS" as a whole against the
// lines that the splitter and the flags give.
#include <string>
#include <vector>

#include "core/arg_array.h"
#include "core/commands.h"
#include "core/texts.h"
#include "fuzz/fuzz_input.h"

namespace {

void require(bool ok) {
    if (!ok) __builtin_trap();
}

// Every field of the line, as many as it has.
std::vector<std::string> allFields(std::string_view line, char delimiter) {
    std::vector<std::string> fields(1);
    for (const char c : line) {
        if (c == delimiter) fields.emplace_back();
        else fields.back().push_back(c);
    }
    return fields;
}

morvane::ArgArray referenceSplit(std::string_view line, char delimiter) {
    std::vector<std::string> fields = allFields(line, delimiter);
    morvane::ArgArray a(morvane::kArgArraySize);
    for (size_t k = 0; k < fields.size() && k + 1 < a.size(); ++k) a[k] = fields[k];
    if (fields.size() >= a.size()) {
        // The last element holds the rest of the line after delimiter 254.
        size_t at = 0;
        for (size_t d = 0; d + 1 < a.size(); ++d) at = line.find(delimiter, at) + 1;
        a.back() = std::string(line.substr(at));
    }
    return a;
}

std::string referenceSelect(std::string_view line, const morvane::FieldFlags& flags) {
    const morvane::ArgArray a = referenceSplit(line, ',');
    std::string out;
    for (int n = 1; n <= morvane::FieldFlags::kCount; ++n)
        if (flags.selects(n) && !a[static_cast<size_t>(n)].empty()) out += a[static_cast<size_t>(n)] + ",";
    return out;
}

std::vector<std::string> splitRule(std::string_view t) {
    std::vector<std::string> lines;
    morvane::forEachLine(t, [&](std::string_view l) { lines.emplace_back(l); });
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    morvane::fuzz::FuzzInput in(data, size);
    const uint8_t d = in.byte();
    const char delimiter = (d & 0x80) != 0 ? static_cast<char>(d) : ',';
    morvane::Survey survey;
    static constexpr int32_t kValues[] = {1, 1, 0, 2, -1, 0x10001};
    for (int n = 1; n <= morvane::FieldFlags::kCount; ++n) survey.CamSetV[n] = kValues[in.byte() % 6];
    const std::string text(in.rest());

    // The splitter, and the caller's line left as it was.
    const std::string line = text.substr(0, text.find('\n'));
    const std::string copy = line;
    require(morvane::SplitToArgArray(line, delimiter) == referenceSplit(line, delimiter));
    require(line == copy);

    // The whole command on the working text.
    morvane::MemoryScreen screen;
    screen.memo().setText(text);
    const std::vector<std::string> lines = splitRule(screen.memo().text());
    morvane::Button1Click(survey, screen);
    std::string want;
    for (const auto& l : lines) want += referenceSelect(l, survey.CamSetV) + "\r\n";
    require(screen.memo().text() == want);
    require(screen.status()[0].text == morvane::texts::extractTotal(static_cast<int64_t>(lines.size())));
    return 0;
}
