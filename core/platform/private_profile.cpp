#include "core/platform/private_profile.h"

#include <optional>
#include <vector>

#include "core/failures.h"
#include "core/platform/file_writer.h"
#include "core/platform/input_file.h"

namespace morvane {
namespace {

constexpr int kFileNotFound = 2;
constexpr int kPathNotFound = 3;

std::string_view trimBlanks(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const size_t last = s.find_last_not_of(" \t");
    return s.substr(first, last - first + 1);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; };
        if (fold(a[i]) != fold(b[i])) return false;
    }
    return true;
}

// One line of the file as it stands, its line end included, and what it means.
struct Line {
    std::string_view raw;      // the bytes, with the LF (and the CR before it) if any
    std::string_view content;  // without the line end
    std::string_view name;     // the section name, or the key of a key line
    std::string_view value;    // of a key line, trimmed
    bool isSection = false;
    bool isKey = false;
};

Line parseLine(std::string_view raw) {
    Line line;
    line.raw = raw;
    line.content = raw;
    if (!line.content.empty() && line.content.back() == '\n') line.content.remove_suffix(1);
    if (!line.content.empty() && line.content.back() == '\r') line.content.remove_suffix(1);
    const std::string_view t = trimBlanks(line.content);
    if (!t.empty() && t.front() == '[') {
        const size_t close = t.find(']');
        line.isSection = true;
        line.name = trimBlanks(t.substr(1, close == std::string_view::npos ? std::string_view::npos : close - 1));
        return line;
    }
    const size_t eq = t.find('=');
    if (eq != std::string_view::npos) {
        line.isKey = true;
        line.name = trimBlanks(t.substr(0, eq));
        line.value = trimBlanks(t.substr(eq + 1));
    }
    return line;
}

std::vector<Line> parseLines(std::string_view text) {
    std::vector<Line> lines;
    while (!text.empty()) {
        const size_t lf = text.find('\n');
        const size_t len = lf == std::string_view::npos ? text.size() : lf + 1;
        lines.push_back(parseLine(text.substr(0, len)));
        text.remove_prefix(len);
    }
    return lines;
}

// Where the section's lines are: [begin, end) after its header; begin == npos when absent.
struct SectionSpan {
    size_t begin = std::string_view::npos;
    size_t end = 0;
};

SectionSpan findSection(const std::vector<Line>& lines, std::string_view section) {
    SectionSpan span;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!lines[i].isSection) continue;
        if (span.begin != std::string_view::npos) {
            span.end = i;
            return span;
        }
        if (equalsIgnoringCase(lines[i].name, section)) span.begin = i + 1;
    }
    span.end = lines.size();
    return span;
}

// A new line of ours; the line before it gets its line end if the file had none at its end.
// A lone CR there is already half of one: adding a CR of its own would put that CR into the
// line's content and change how the line reads.
void appendNewLine(std::string& out, std::string_view content) {
    if (!out.empty() && out.back() != '\n') out.append(out.back() == '\r' ? "\n" : "\r\n");
    out.append(content);
    out.append("\r\n");
}

}  // namespace

std::optional<std::string> readProfileText(const std::string& nativePath) {
    // A FIFO would hold start-up for ever, a device would feed it without end.
    if (!isFileOrMissing(nativePath)) return std::nullopt;
    try {
        InputFile file(nativePath);
        std::string bytes;
        char buf[1 << 14];
        while (const size_t n = file.read(buf, sizeof buf)) bytes.append(buf, n);
        return bytes;
    } catch (const EInOutError& e) {
        if (e.code() == kFileNotFound || e.code() == kPathNotFound) return std::string();
        return std::nullopt;
    }
}

std::string profileValue(std::string_view text, std::string_view section, std::string_view key, std::string_view def,
                         size_t bufferSize) {
    const size_t limit = bufferSize == 0 ? 0 : bufferSize - 1;
    std::string_view found = def;
    const std::vector<Line> lines = parseLines(text);
    const SectionSpan span = findSection(lines, section);
    if (span.begin != std::string_view::npos) {
        for (size_t i = span.begin; i < span.end; ++i) {
            if (lines[i].isKey && equalsIgnoringCase(lines[i].name, key)) {
                found = lines[i].value;
                break;
            }
        }
    }
    return std::string(found.substr(0, limit));
}

std::string withProfileValue(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value) {
    const std::vector<Line> lines = parseLines(text);
    const std::string entry = std::string(key) + "=" + std::string(value);
    const SectionSpan span = findSection(lines, section);

    std::string out;
    out.reserve(text.size() + entry.size() + section.size() + 8);
    if (span.begin == std::string_view::npos) {
        out = text;
        std::string header(1, '[');
        header.append(section).push_back(']');
        appendNewLine(out, header);
        appendNewLine(out, entry);
        return out;
    }

    size_t keyLine = std::string_view::npos;
    // A new key follows the section's last line that is not blank, so that blank lines
    // before the next section stay where they are.
    size_t insertAfter = span.begin - 1;
    for (size_t i = span.begin; i < span.end; ++i) {
        if (lines[i].isKey && equalsIgnoringCase(lines[i].name, key)) {
            keyLine = i;
            break;
        }
        if (!trimBlanks(lines[i].content).empty()) insertAfter = i;
    }
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i == keyLine) {
            appendNewLine(out, entry);
            continue;
        }
        out.append(lines[i].raw);
        if (i == insertAfter && keyLine == std::string_view::npos) appendNewLine(out, entry);
    }
    return out;
}

bool writeProfileText(const std::string& nativePath, std::string_view text) {
    return replaceFile(nativePath, text, SaveTarget::Fixed) == WriteFailure::None;
}

std::string getPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    const std::string& nativePath, size_t bufferSize) {
    const std::optional<std::string> text = readProfileText(nativePath);
    return profileValue(text ? std::string_view(*text) : std::string_view(), section, key, def, bufferSize);
}

bool writePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::string& nativePath) {
    // A file that is there but cannot be read must not be replaced by a file without its lines.
    const std::optional<std::string> text = readProfileText(nativePath);
    return text && writeProfileText(nativePath, withProfileValue(*text, section, key, value));
}

}  // namespace morvane
