/*
 * Turns FMT declarations into formats and finds the one a kept line stands under. define stores
 * each format twice: at the end of history_, which keeps replaced ones too, and in byType_, where
 * a type number has one entry. Look-ups by kept line go through history_ and fall back to byName,
 * which sees byType_ alone. Definitions must arrive with fromKeptLine never falling, because the
 * searches stop at the first one that lies ahead. recordKept belongs after the last define;
 * ofKeptLine then takes its stored indices instead of searching.
 */
#include "core/flightlog/message_format.h"

#include <algorithm>
#include <charconv>

#include "core/trimmed.h"
#include "core/working_text.h"

namespace morvane {
namespace {

// A CR that a binary log's text holds before a line end is no part of a name either.
std::string_view trimmedPart(std::string_view s) {
    s = trimmed(s);
    while (s.ends_with('\r')) s = trimmed(s.substr(0, s.size() - 1));
    return s;
}

// The next comma-separated part of rest, trimmed; rest moves past it.
std::string_view nextPart(std::string_view& rest) {
    // Without a comma the whole rest is the part. An empty rest gives an empty part, so a missing
    // part looks like an empty one.
    const size_t comma = rest.find(',');
    const std::string_view part = rest.substr(0, comma);
    rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
    return trimmedPart(part);
}

// A kept line's name, as its format is looked up: the text before the first comma, trimmed.
std::string_view nameOfLine(std::string_view line) { return trimmed(line.substr(0, line.find(','))); }

std::optional<uint8_t> byteNumber(std::string_view s) {
    unsigned v = 0;
    const auto r = std::from_chars(s.data(), s.data() + s.size(), v);
    // The whole part must be a number: "43x" stops short of the end, "-1" and "" do not parse, and
    // 256 is over the byte.
    if (r.ec != std::errc{} || r.ptr != s.data() + s.size() || v > 255) return std::nullopt;
    return static_cast<uint8_t>(v);
}

}  // namespace

int MessageFormat::fieldOf(std::string_view column) const {
    // When two columns share a name, the leftmost one counts.
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i] == column) return static_cast<int>(i) + 1;
    return 0;
}

void FmtCatalogue::define(MessageFormat format, int64_t fromKeptLine) {
    const uint8_t type = format.type;
    history_.push_back({fromKeptLine, format});
    // The running number in defined_ also grows on a redefinition, so a replaced type number moves
    // to the end of inOrder and wins in byName.
    byType_.insert_or_assign(type, Entry{defined_++, std::move(format)});
}

std::vector<const MessageFormat*> FmtCatalogue::inOrder() const {
    std::vector<const Entry*> entries;
    for (const auto& [type, entry] : byType_) entries.push_back(&entry);
    // The map iterates by type number, so the order of definition has to be restored here.
    std::sort(entries.begin(), entries.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
    std::vector<const MessageFormat*> formats;
    for (const Entry* e : entries) formats.push_back(&e->format);
    return formats;
}

void FmtCatalogue::defineAll(const FmtCatalogue& later, int64_t keptBefore) {
    for (const Definition& d : later.history_) define(d.format, d.fromKeptLine + keptBefore);
}

const MessageFormat* FmtCatalogue::ofLineAt(std::string_view line, int64_t keptLine) const {
    const std::string_view name = nameOfLine(line);
    const MessageFormat* found = nullptr;
    // No early exit on a match: a later definition of the same name, if still at or before
    // keptLine, overrides it.
    for (const Definition& d : history_) {
        if (d.fromKeptLine > keptLine) break;
        if (d.format.name == name) found = &d.format;
    }
    return found ? found : byName(name);
}

int32_t FmtCatalogue::InForce::nextDefinition(std::string_view name) {
    const std::vector<Definition>& history = formats_.history_;
    // Takes up the definitions that have come into force by this line, each once in the whole
    // walk. The map's keys are views of names inside history_, which is why the catalogue must
    // stay unchanged meanwhile.
    for (; taken_ < history.size() && history[taken_].fromKeptLine <= line_; ++taken_)
        inForce_[history[taken_].format.name] = static_cast<int32_t>(taken_);
    // Every call counts as one kept line, so a caller must pass each line exactly once, nameless
    // ones included.
    ++line_;
    const auto it = inForce_.find(name);
    return it == inForce_.end() ? -1 : it->second;
}

const MessageFormat* FmtCatalogue::InForce::next(std::string_view line) {
    const std::string_view name = nameOfLine(line);
    const int32_t d = nextDefinition(name);
    return d >= 0 ? &formats_.history_[static_cast<size_t>(d)].format : formats_.byName(name);
}

void FmtCatalogue::recordKept(std::string_view keptText) {
    kept_.clear();
    InForce walk(*this);
    forEachLine(keptText, [&](std::string_view line) { kept_.push_back(walk.nextDefinition(nameOfLine(line))); });
}

const MessageFormat* FmtCatalogue::ofKeptLine(std::string_view line, int64_t keptLine, size_t keptCount) const {
    // A different line count means the indices no longer match the lines, so the search is done
    // afresh.
    if (keptCount != kept_.size() || keptLine < 0 || static_cast<size_t>(keptLine) >= kept_.size())
        return ofLineAt(line, keptLine);
    const int32_t d = kept_[static_cast<size_t>(keptLine)];
    const std::string_view name = nameOfLine(line);
    if (d < 0) return byName(name);
    const MessageFormat& recorded = history_[static_cast<size_t>(d)].format;
    // A line edited into another message since the read is not the one recorded there.
    return recorded.name == name ? &recorded : ofLineAt(line, keptLine);
}

const MessageFormat* FmtCatalogue::byType(uint8_t type) const {
    const auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : &it->second.format;
}

const MessageFormat* FmtCatalogue::byName(std::string_view name) const {
    const Entry* latest = nullptr;
    // Two type numbers may carry one name: with CAM on 136 and later on 140, the entry for 140 has
    // the higher order and is returned.
    for (const auto& [type, entry] : byType_)
        if (entry.format.name == name && (!latest || entry.order > latest->order)) latest = &entry;
    return latest ? &latest->format : nullptr;
}

const MessageFormat* FmtCatalogue::ofLine(std::string_view line) const {
    return byName(trimmedPart(line.substr(0, line.find(','))));
}

std::optional<MessageFormat> parseFmtLine(std::string_view line) {
    std::string_view rest = line;
    if (nextPart(rest) != "FMT") return std::nullopt;
    // The parts are taken strictly in order, each call moving rest on. "FMT, 136, 43, CAM, QIH,
    // TimeUS,I" gives type 136, length 43, name CAM, format QIH and two columns.
    const auto type = byteNumber(nextPart(rest));
    const auto length = byteNumber(nextPart(rest));
    const std::string_view name = nextPart(rest);
    const std::string_view format = nextPart(rest);
    if (!type || !length || name.empty()) return std::nullopt;
    MessageFormat f;
    f.type = *type;
    f.length = *length;
    f.name = name;
    f.format = format;
    while (!rest.empty()) f.columns.emplace_back(nextPart(rest));
    return f;
}

std::optional<MessageFormat> formatOfFields(uint8_t type, uint8_t length, std::string_view name, std::string_view format,
                                            std::string_view columns) {
    // A comma in the name or the format would move the text form's later parts.
    if (name.find(',') != std::string_view::npos || format.find(',') != std::string_view::npos) return std::nullopt;
    name = trimmedPart(name);
    if (name.empty()) return std::nullopt;
    MessageFormat f;
    f.type = type;
    f.length = length;
    f.name = name;
    f.format = trimmedPart(format);
    // The text form writes ", " before the columns even when there are none: one empty column.
    std::string_view rest = columns;
    do f.columns.emplace_back(nextPart(rest));
    while (!rest.empty());
    return f;
}

}  // namespace morvane
