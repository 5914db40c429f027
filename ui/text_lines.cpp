/*
 * Holds a text as a table of lines that either point into the shared original bytes or own a
 * decoded string. Edits go through replace, which records them and calls put; undo and redo replay
 * the records through the same put. Lines that put writes are owned from then on, while the others
 * keep their original bytes. There is always at least one line, which end and clamped rely on.
 */
#include "ui/text_lines.h"

#include <algorithm>
#include <cstring>

#include "ui/cp936_text.h"

namespace morvane::ui {
namespace {

bool isBreak(QChar c) {
    return c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
}

// The text's lines, split at its breaks (CR LF counts as one).
std::vector<QString> splitLines(const QString& text) {
    std::vector<QString> pieces;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (!isBreak(text[i])) continue;
        pieces.push_back(text.mid(start, i - start));
        if (text[i] == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n')) ++i;
        start = i + 1;
    }
    // Pushed even when empty, so empty text gives one line and "a\n" gives two.
    pieces.push_back(text.mid(start));
    return pieces;
}

}  // namespace

TextLines::TextLines() : TextLines(QString()) {}

// The bytes must not be null and must stay unchanged, since lines keep offsets into them.
// Splitting before decoding works because the second byte of a code page 936 character is never CR
// or LF.
TextLines::TextLines(std::shared_ptr<const std::string> bytes) : base_(std::move(bytes)) {
    const char* const begin = base_->data();
    const char* const end = begin + base_->size();
    // A log line is short: two memchr per line beat a byte loop, and a lone CR is rare.
    lines_.reserve(static_cast<size_t>(base_->size() / 48 + 1));
    const char* p = begin;
    const char* lf = nullptr;
    for (;;) {
        // An LF found earlier is kept while it still lies ahead. In "a\rb\n" the first line ends
        // at the CR, and the LF at offset 3 then serves for "b" without a new search.
        if (lf < p) lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
        const char* stop = lf ? lf : end;
        const char* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<size_t>(stop - p)));
        const char* lineEnd = cr ? cr : stop;
        const auto size = static_cast<uint64_t>(lineEnd - p);
        lines_.push_back({static_cast<uint64_t>(p - begin), size <= kLongestShared ? size : 0, 0});
        // A line of more than 16 MB (no log has one) is held decoded instead.
        if (size > kLongestShared) ownLine(lines_.back(), fromCp936(std::string_view(p, size)));
        // If the LF directly follows the CR, both are skipped as one break; otherwise only the CR
        // is.
        if (cr) p = cr + 1 == lf ? lf + 1 : cr + 1;
        else if (lf) p = lf + 1;
        else break;
    }
}

TextLines::TextLines(const QString& text) {
    for (QString& piece : splitLines(text)) {
        lines_.emplace_back();
        ownLine(lines_.back(), std::move(piece));
    }
}

// Reuses a freed slot before growing owned_. The line's former slot is not released here, so the
// caller must have done that.
void TextLines::ownLine(Line& line, QString text) {
    line.own = 1;
    if (freeOwned_.empty()) {
        line.at = owned_.size();
        owned_.push_back(std::move(text));
    } else {
        line.at = freeOwned_.back();
        freeOwned_.pop_back();
        owned_[line.at] = std::move(text);
    }
}

QString TextLines::line(int i) const {
    const Line& l = lines_[static_cast<size_t>(i)];
    if (l.own) return owned_[l.at];
    return fromCp936(std::string_view(base_->data() + l.at, l.size));
}

std::string TextLines::lineBytes(int i) const {
    const Line& l = lines_[static_cast<size_t>(i)];
    if (l.own) return toCp936(owned_[l.at]);
    // Untouched bytes are returned without a decode and encode round trip, so they come back
    // exactly as they were.
    return std::string(base_->data() + l.at, l.size);
}

TextPos TextLines::end() const {
    const int last = lineCount() - 1;
    return {last, static_cast<int>(line(last).size())};
}

TextPos TextLines::clamped(TextPos p) const {
    // The line comes first because it sets the column's limit: {99, 5} in three lines whose last
    // has 2 units becomes {2, 2}.
    p.line = std::clamp(p.line, 0, lineCount() - 1);
    p.column = std::clamp(p.column, 0, static_cast<int>(line(p.line).size()));
    return p;
}

QString TextLines::text(TextPos from, TextPos to) const {
    if (to <= from) return {};
    if (from.line == to.line) return line(from.line).mid(from.column, to.column - from.column);
    QString out = line(from.line).mid(from.column);
    for (int i = from.line + 1; i < to.line; ++i) {
        out += QLatin1Char('\n');
        out += line(i);
    }
    out += QLatin1Char('\n');
    out += line(to.line).left(to.column);
    return out;
}

std::string TextLines::bytes() const {
    std::string out;
    // The extra byte per line leaves room for a lone LF or CR that grows into CR LF.
    out.reserve(base_ ? base_->size() + lines_.size() : lines_.size() * 2);
    for (int i = 0; i < lineCount(); ++i) {
        if (i > 0) out.append("\r\n", 2);
        const Line& l = lines_[static_cast<size_t>(i)];
        if (l.own) out += toCp936(owned_[l.at]);
        else out.append(base_->data() + l.at, l.size);
    }
    return out;
}

// Needs from <= to, both within the text. Replacing [1, 3) of "abcd" with "X" makes the piece
// "aX", takes the end as column 2, then appends "d". The pieces must be complete before the loop
// below clears the old owned lines they are built from.
TextPos TextLines::put(TextPos from, TextPos to, const QString& text) {
    std::vector<QString> pieces = splitLines(text);
    pieces.front().prepend(line(from.line).left(from.column));
    const TextPos end{from.line + static_cast<int>(pieces.size()) - 1, static_cast<int>(pieces.back().size())};
    pieces.back().append(line(to.line).mid(to.column));
    const auto first = lines_.begin() + from.line;
    for (auto it = first; it != lines_.begin() + to.line + 1; ++it)
        if (it->own) {
            owned_[it->at].clear();
            freeOwned_.push_back(it->at);
        }
    const auto had = static_cast<ptrdiff_t>(to.line - from.line + 1);
    const auto has = static_cast<ptrdiff_t>(pieces.size());
    if (has < had) lines_.erase(first + has, first + had);
    else if (has > had) lines_.insert(first + had, static_cast<size_t>(has - had), Line{});
    for (ptrdiff_t k = 0; k < has; ++k) ownLine(lines_[static_cast<size_t>(from.line + k)], std::move(pieces[static_cast<size_t>(k)]));
    return end;
}

TextPos TextLines::replace(TextPos from, TextPos to, const QString& text, bool typed) {
    from = clamped(from);
    to = clamped(to);
    if (to < from) std::swap(from, to);
    if (from == to && text.isEmpty()) return from;
    edits_.resize(done_);
    // The unmodified state lay among the redo steps just dropped and can't be reached again; -1
    // never equals done_.
    if (clean_ > static_cast<long>(done_)) clean_ = -1;
    Edit* last = done_ > 0 ? &edits_[done_ - 1] : nullptr;
    // Typing right after the unmodified point starts a new step. Merging would leave done_ equal
    // to clean_, and modified() would miss the edit.
    const bool merges = typed && from == to && last && last->typed && last->insertedEnd == from &&
                        clean_ != static_cast<long>(done_) && !text.contains(QLatin1Char('\n'));
    // Read before put overwrites the range; the qualified name is needed because the parameter
    // text hides the method.
    QString removed = TextLines::text(from, to);
    const TextPos end = put(from, to, text);
    if (merges) {
        last->inserted += text;
        last->insertedEnd = end;
        return end;
    }
    edits_.push_back({from, to, end, std::move(removed), text, typed});
    ++done_;
    return end;
}

TextPos TextLines::undo() {
    if (!canUndo()) return cursor;
    // The record stays in edits_ beyond done_, where redo finds it until the next replace drops
    // it.
    const Edit& e = edits_[--done_];
    return put(e.from, e.insertedEnd, e.removed);
}

TextPos TextLines::redo() {
    if (!canRedo()) return cursor;
    const Edit& e = edits_[done_++];
    return put(e.from, e.removedEnd, e.inserted);
}

void TextLines::clearUndo() {
    edits_.clear();
    // Compared before done_ is reset, so clearing the steps does not change what modified()
    // returns.
    if (clean_ != static_cast<long>(done_)) clean_ = -1;
    else clean_ = 0;
    done_ = 0;
}

}  // namespace morvane::ui
