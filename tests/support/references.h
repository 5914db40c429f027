#pragma once
// The references that the tests (and the fuzzers) hold the program against, each written
// once, the slow and obvious way: the log reader's line rules, the working text's split and
// join rules, the extraction's field rule over the 255-field array, and the scripted boxes
// that stand in for the window's message box and file dialog.
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/boxes.h"
#include "core/flightlog/message_format.h"
#include "core/flightlog/text_log_reader.h"
#include "core/survey/survey.h"

namespace morvane::testing {

// The log reader's lines: LF ends a line, every CR is dropped, a line that begins with 0x1A
// ends the log, bytes after the last LF form one more line.
template <class F>
void forEachModelLine(std::string_view log, F&& onLine) {
    size_t pos = 0;
    while (pos < log.size() && log[pos] != '\x1A') {
        const size_t lf = log.find('\n', pos);
        const size_t stop = lf == std::string_view::npos ? log.size() : lf;
        std::string line;
        for (size_t i = pos; i < stop; ++i)
            if (log[i] != '\r') line += log[i];
        onLine(line);
        pos = stop == log.size() ? stop : stop + 1;
    }
}

// The keyword read on those lines. progress, when given, receives linesRead at each multiple
// of kReadProgressEvery.
inline LogScan modelScan(std::string_view log, const LineSelection& sel, std::vector<int64_t>* progress = nullptr) {
    LogScan r;
    forEachModelLine(log, [&](const std::string& line) {
        if (++r.linesRead % kReadProgressEvery == 0 && progress != nullptr) progress->push_back(r.linesRead);
        if (sel.keepAll || (!sel.keyword.empty() && line.starts_with(sel.keyword))) {
            r.kept += line + "\r\n";
            ++r.linesKept;
        }
    });
    return r;
}

// The FMT lines of a text log as the reader's line rules give its lines: each line before
// the end of the log that begins "FMT, " once its CRs are dropped, 4096 bytes at most, in
// the log's order.
inline FmtCatalogue modelFormats(std::string_view log) {
    FmtCatalogue formats;
    forEachModelLine(log, [&](const std::string& line) {
        if (line.starts_with("FMT, ") && line.size() <= 4096)
            if (auto f = parseFmtLine(line)) formats.define(std::move(*f));
    });
    return formats;
}

// A catalogue written out, one line per type, to compare two of them.
inline std::string describeFormats(const FmtCatalogue& formats) {
    std::string out;
    for (int t = 0; t < 256; ++t) {
        const MessageFormat* f = formats.byType(static_cast<uint8_t>(t));
        if (!f) continue;
        out += std::to_string(t) + " " + std::to_string(f->length) + " " + f->name + " " + f->format;
        for (const std::string& c : f->columns) out += " " + c;
        out += "\n";
    }
    return out;
}

// The working text's split rule: a line runs to the next CR, LF or NUL; then one CR and then
// one LF are skipped; a NUL or the end stops the split.
inline std::vector<std::string> splitLines(std::string_view t) {
    std::vector<std::string> lines;
    size_t i = 0;
    while (i < t.size()) {
        std::string line;
        while (i < t.size() && t[i] != '\r' && t[i] != '\n' && t[i] != '\0') line.push_back(t[i++]);
        lines.push_back(line);
        if (i == t.size() || t[i] == '\0') break;
        if (t[i] == '\r') ++i;
        if (i < t.size() && t[i] == '\n') ++i;
    }
    return lines;
}

// The join rule: every line followed by CR LF.
inline std::string joinLines(const std::vector<std::string>& lines) {
    std::string joined;
    for (const auto& l : lines) joined += l + "\r\n";
    return joined;
}

// A line split at one delimiter byte into 255 elements: field 0 before the first delimiter,
// field k after delimiter k, empty elements after the last field; the last element holds
// the rest of a longer line from after delimiter 254, its delimiters included.
constexpr size_t kArgArraySize = 255;
inline std::vector<std::string> splitToArgArray(std::string_view line, char delimiter) {
    std::vector<std::string> a(kArgArraySize);
    size_t k = 0;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != delimiter) {
            a[k].push_back(line[i]);
        } else if (k + 2 == kArgArraySize) {
            a.back() = std::string(line.substr(i + 1));
            break;
        } else {
            ++k;
        }
    }
    return a;
}

// The extraction of one line: fields 1 to 20 whose flag is 1 and which are not empty, each
// followed by ",".
inline std::string extractLine(std::string_view line, const FieldFlags& flags) {
    const std::vector<std::string> a = splitToArgArray(line, ',');
    std::string out;
    for (int n = 1; n <= FieldFlags::kCount; ++n)
        if (flags.selects(n) && !a[static_cast<size_t>(n)].empty()) out += a[static_cast<size_t>(n)] + ",";
    return out;
}

// The extraction of a working text: every line of the split rule extracted, CR LF after each.
inline std::string extractText(std::string_view text, const FieldFlags& flags) {
    std::string out;
    for (const std::string& line : splitLines(text)) out += extractLine(line, flags) + "\r\n";
    return out;
}

// Boxes that a test scripts: each message box is recorded, and each file dialog answers
// with the next scripted choice. Like OpenDialog1, the dialog keeps its last accepted name
// and still holds it after a cancel.
class ScriptedBoxes : public Boxes {
public:
    struct Shown {
        std::string text, caption;
        unsigned flags;
    };

    void messageBox(const std::string& text, const std::string& caption, unsigned flags) override {
        shown.push_back({text, caption, flags});
    }
    std::string chooseLogFile() override {
        ++dialogs;
        if (!choices.empty()) {
            if (choices.front()) accepted = *choices.front();
            choices.pop_front();
        }
        return accepted;
    }

    // A name to accept, or nullopt for Cancel; an empty script cancels.
    void choose(const std::string& name) { choices.emplace_back(name); }
    void cancel() { choices.emplace_back(std::nullopt); }

    std::vector<Shown> shown;
    int dialogs = 0;

private:
    std::deque<std::optional<std::string>> choices;
    std::string accepted;
};

}  // namespace morvane::testing
