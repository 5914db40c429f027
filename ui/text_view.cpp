/*
 * Shows and edits a text held line by line in a TextLines object, laying out lines only as they
 * are needed. Keys, mouse and input method all end in a change of lines_->cursor, lines_->anchor
 * or the text. Text changes then go through edited(), which drops the cached layouts, and cursor
 * changes through cursorMoved(), which scrolls, repaints and tells the input method and
 * accessibility. The first visible line is kept twice, in lines_->top and in the vertical scroll
 * bar, and the code that moves one brings the other along. Painting, hit testing and the caret
 * rectangle walk down from that line, adding up layout heights.
 */
#include "ui/text_view.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QInputMethod>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QScrollBar>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

#include "ui/text_view_accessible.h"

namespace morvane::ui {
namespace {

// The space around the text, as a plain text area leaves it.
constexpr qreal kMargin = 4;
// Laid-out lines kept at most; the screen needs a few dozen.
constexpr size_t kKeptLayouts = 512;

// One movement with its two key bindings: move drops the selection, select extends it, and op is
// what moveCursor carries out for both.
struct KeyMove {
    QKeySequence::StandardKey move, select;
    QTextCursor::MoveOperation op;
};

// event() claims these keys from shortcuts and keyPressEvent() acts on them, so a row added here
// takes effect in both. The page keys are not listed, because they move by the scroll bar's page
// step, which no MoveOperation expresses.
constexpr KeyMove kKeyMoves[] = {
    {QKeySequence::MoveToNextChar, QKeySequence::SelectNextChar, QTextCursor::Right},
    {QKeySequence::MoveToPreviousChar, QKeySequence::SelectPreviousChar, QTextCursor::Left},
    {QKeySequence::MoveToNextWord, QKeySequence::SelectNextWord, QTextCursor::WordRight},
    {QKeySequence::MoveToPreviousWord, QKeySequence::SelectPreviousWord, QTextCursor::WordLeft},
    {QKeySequence::MoveToNextLine, QKeySequence::SelectNextLine, QTextCursor::Down},
    {QKeySequence::MoveToPreviousLine, QKeySequence::SelectPreviousLine, QTextCursor::Up},
    {QKeySequence::MoveToStartOfLine, QKeySequence::SelectStartOfLine, QTextCursor::StartOfLine},
    {QKeySequence::MoveToEndOfLine, QKeySequence::SelectEndOfLine, QTextCursor::EndOfLine},
    {QKeySequence::MoveToStartOfBlock, QKeySequence::SelectStartOfBlock, QTextCursor::StartOfBlock},
    {QKeySequence::MoveToEndOfBlock, QKeySequence::SelectEndOfBlock, QTextCursor::EndOfBlock},
    {QKeySequence::MoveToStartOfDocument, QKeySequence::SelectStartOfDocument, QTextCursor::Start},
    {QKeySequence::MoveToEndOfDocument, QKeySequence::SelectEndOfDocument, QTextCursor::End},
};

}  // namespace

// lines_ has to exist before the body runs, since updateScrollBar() already measures the last
// line.
TextView::TextView(QWidget* parent) : QAbstractScrollArea(parent), lines_(std::make_unique<TextLines>()) {
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_InputMethodEnabled);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    verticalScrollBar()->setSingleStep(1);
    updateScrollBar();
    installTextViewAccessible();
}

TextView::~TextView() = default;

// Cursor, anchor and top travel inside TextLines, so a text that is set again comes back at its
// old place. They are clamped first because the code below lays out the lines they name. A null
// pointer becomes an empty text, so lines_ is not null once this returns.
void TextView::setLines(std::unique_ptr<TextLines> lines) {
    lines_ = lines ? std::move(lines) : std::make_unique<TextLines>();
    lines_->cursor = lines_->clamped(lines_->cursor);
    lines_->anchor = lines_->clamped(lines_->anchor);
    lines_->top = std::clamp(lines_->top, 0, lines_->lineCount() - 1);
    // Another text: a composition under way has nowhere to go.
    if (!preedit_.isEmpty()) QGuiApplication::inputMethod()->reset();
    preedit_.clear();
    preeditCursor_ = 0;
    preeditFormats_.clear();
    wantedX_ = -1;
    forgetLayouts();
    // Saved before updateScrollBar(): a smaller range can pull the bar's value down, and
    // scrollContentsBy() then overwrites lines_->top with that value.
    const int top = lines_->top;
    updateScrollBar();
    verticalScrollBar()->setValue(top);
    // setValue() clamps to the range and signals only a change. With the bar at 0, a range of 0 to
    // 0 and a saved top of 3, nothing would call scrollContentsBy(), and top would stay 3 without
    // this line.
    lines_->top = verticalScrollBar()->value();
    viewport()->update();
    accessibleTextReset(this);
    accessibleCursorMoved(this);
}

// lines_ is null between the move and setLines(nullptr), which puts an empty text in its place.
// Nothing that reads lines_ may come between the two.
std::unique_ptr<TextLines> TextView::takeLines() {
    std::unique_ptr<TextLines> taken = std::move(lines_);
    setLines(nullptr);
    return taken;
}

void TextView::setPlainText(const QString& text) { setLines(std::make_unique<TextLines>(text)); }

void TextView::appendPlainText(const QString& text) {
    // After everything: the cursor and the selection stay where they are.
    const TextPos end = lines_->end();
    // The arguments are evaluated before the call, so the edit is done when accessibility hears of
    // it. The old end serves as both ends of the replaced range, because nothing is removed.
    // readOnly_ is not asked here, so a read-only view can be appended to.
    accessibleTextReplaced(this, end, end, QString(), lines_->replace(end, end, QLatin1Char('\n') + text));
    forgetLayouts();
    updateScrollBar();
    viewport()->update();
}

void TextView::setReadOnly(bool readOnly) {
    const bool changed = readOnly_ != readOnly;
    readOnly_ = readOnly;
    // Comes after readOnly_ is set, so that whoever reads the state on this notice gets the new
    // one.
    if (changed) accessibleReadOnlyChanged(this);
    setAttribute(Qt::WA_InputMethodEnabled, !readOnly);
    viewport()->setCursor(readOnly ? Qt::ArrowCursor : Qt::IBeamCursor);
    viewport()->update();
}

// The wrap mode decides how rows break and what width they get, so every cached layout is out of
// date after it. Wrapped rows fit the view, which is why the horizontal bar is then turned off.
void TextView::setLineWrapMode(LineWrapMode mode) {
    wrap_ = mode;
    setHorizontalScrollBarPolicy(mode == QPlainTextEdit::NoWrap ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    forgetLayouts();
    updateScrollBar();
    viewport()->update();
}

// At least 1, so that a view narrower than its two margins still gives the rows a positive width.
qreal TextView::wrapWidth() const { return std::max<qreal>(1, viewport()->width() - 2 * kMargin); }

// Only the horizontal scroll shifts the origin. The vertical bar counts lines, and the loops that
// start here begin at lines_->top instead of at an offset.
QPointF TextView::origin() const {
    const qreal x = kMargin - (wrap_ == QPlainTextEdit::NoWrap ? horizontalScrollBar()->value() : 0);
    return {x, kMargin};
}

// The reference is good only until the cache is next emptied, by forgetLayouts() or by a later
// call here that finds kKeptLayouts entries. Callers therefore finish with one layout, rows taken
// from it included, before they ask for another line. Whatever changes the text, the font, the
// wrap mode or the view's width has to call forgetLayouts().
const QTextLayout& TextView::layoutOf(int line) const {
    if (auto it = layouts_.find(line); it != layouts_.end()) return *it->second;
    if (layouts_.size() >= kKeptLayouts) layouts_.clear();
    auto layout = std::make_unique<QTextLayout>(lines_->line(line), font());
    QTextOption option;
    option.setWrapMode(wrap_ == QPlainTextEdit::NoWrap ? QTextOption::NoWrap : QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout->setTextOption(option);
    layout->setCacheEnabled(true);
    // The composition is not part of lines_; it exists only in the layout of the cursor's line.
    // That one layout must be dropped whenever preedit_ changes.
    if (line == lines_->cursor.line && !preedit_.isEmpty()) {
        layout->setPreeditArea(lines_->cursor.column, preedit_);
        layout->setFormats(preeditFormats_);
    }
    const qreal width = wrap_ == QPlainTextEdit::NoWrap ? 1e7 : wrapWidth();
    qreal y = 0;
    layout->beginLayout();
    for (QTextLine row = layout->createLine(); row.isValid(); row = layout->createLine()) {
        row.setLineWidth(width);
        // Rows are stacked from y = 0 within their line, so callers add the line's own y on the
        // screen. The sum of the heights is what boundingRect() later reports for scrolling and
        // hit testing.
        row.setPosition(QPointF(0, y));
        y += row.height();
    }
    layout->endLayout();
    return *layouts_.emplace(line, std::move(layout)).first->second;
}

QList<qreal> TextView::rowWidths(int line) const {
    QList<qreal> widths;
    const QTextLayout& layout = layoutOf(line);
    for (int i = 0; i < layout.lineCount(); ++i) widths << layout.lineAt(i).naturalTextWidth();
    return widths;
}

int TextView::lastTop() const {
    const qreal room = viewport()->height() - 2 * kMargin;
    int top = lines_->lineCount() - 1;
    qreal used = heightOf(top);
    while (top > 0 && used + heightOf(top - 1) <= room) used += heightOf(--top);
    return top;
}

void TextView::updateScrollBar() {
    QScrollBar* bar = verticalScrollBar();
    // The page step is counted in rows of the font's height: a viewport 308 high leaves 300
    // between the margins, which at 15 a row makes 20. It stays at 1 or more so that a page key
    // moves even in a tiny view.
    const int rows = std::max(1, static_cast<int>((viewport()->height() - 2 * kMargin) / QFontMetricsF(font()).height()));
    // If the old value lies past the new end, Qt lowers it and scrollContentsBy() changes
    // lines_->top during this call. Callers that want a certain top keep it in a local variable.
    bar->setRange(0, lastTop());
    bar->setPageStep(rows);
    if (wrap_ == QPlainTextEdit::NoWrap) {
        // As wide as the widest line on screen (the text's others are not laid out).
        qreal widest = 0, y = kMargin;
        for (int i = lines_->top; i < lines_->lineCount() && y < viewport()->height(); ++i) {
            const QTextLayout& layout = layoutOf(i);
            widest = std::max(widest, layout.maximumWidth());
            y += layout.boundingRect().height();
        }
        // The range is what sticks out of the view: a widest line of 500 with both margins takes
        // 508, and a viewport of 300 leaves 208 to scroll.
        horizontalScrollBar()->setRange(0, std::max(0, static_cast<int>(std::ceil(widest + 2 * kMargin)) - viewport()->width()));
        horizontalScrollBar()->setPageStep(viewport()->width());
        horizontalScrollBar()->setSingleStep(QFontMetrics(font()).averageCharWidth() * 2);
    }
}

// The vertical delta counts lines, and lines differ in height when they wrap, so no pixel distance
// follows from it. The whole viewport is repainted from the new top line.
void TextView::scrollContentsBy(int, int) {
    lines_->top = verticalScrollBar()->value();
    viewport()->update();
}

// A new width changes where rows wrap, and a new height changes how many lines fit on the last
// screen.
void TextView::resizeEvent(QResizeEvent* e) {
    QAbstractScrollArea::resizeEvent(e);
    forgetLayouts();
    updateScrollBar();
}

void TextView::changeEvent(QEvent* e) {
    QAbstractScrollArea::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        forgetLayouts();
        updateScrollBar();
        viewport()->update();
    }
}

// Returns the two ends in text order, whichever of them is the cursor. They are copies, which
// insert() relies on: it overwrites the cursor and the anchor and still passes the old range on
// afterwards.
std::pair<TextPos, TextPos> TextView::selection() const {
    return std::minmax(lines_->cursor, lines_->anchor);
}

QString TextView::selectedText() const {
    const auto [from, to] = selection();
    return lines_->text(from, to);
}

void TextView::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    const auto [from, to] = selection();
    const bool caret = hasFocus() && caretShown_ && !readOnly_;
    QPointF at = origin();
    for (int i = lines_->top; i < lines_->lineCount() && at.y() < viewport()->height(); ++i) {
        const QTextLayout& layout = layoutOf(i);
        QList<QTextLayout::FormatRange> selected;
        if (from != to && i >= from.line && i <= to.line) {
            QTextLayout::FormatRange r;
            r.start = i == from.line ? from.column : 0;
            r.length = (i == to.line ? to.column : static_cast<int>(layout.text().size())) - r.start;
            r.format.setBackground(palette().brush(QPalette::Highlight));
            r.format.setForeground(palette().brush(QPalette::HighlightedText));
            selected << r;
        }
        layout.draw(&painter, at, selected);
        // Drawn after the text so that the caret lies on top. preeditCursor_ moves it into a
        // composition, which starts at the cursor's column.
        if (caret && i == lines_->cursor.line) layout.drawCursor(&painter, at, lines_->cursor.column + preeditCursor_, 1);
        at.ry() += layout.boundingRect().height();
    }
}

// Finds a position for points outside the text too. A point above the view falls in the first
// visible line's first row, and one below it in the line that reaches the viewport's bottom edge
// or, in a short text, in the last line. dragSelect() depends on this.
TextPos TextView::positionAt(QPoint point) const {
    const QPointF o = origin();
    qreal y = o.y();
    const int last = lines_->lineCount() - 1;
    for (int i = lines_->top; i <= last; ++i) {
        const QTextLayout& layout = layoutOf(i);
        const qreal h = layout.boundingRect().height();
        if (point.y() < y + h || i == last || y + h >= viewport()->height()) {
            for (int r = 0; r < layout.lineCount(); ++r) {
                const QTextLine row = layout.lineAt(r);
                if (point.y() < y + row.y() + row.height() || r == layout.lineCount() - 1)
                    return {i, row.xToCursor(point.x() - o.x())};
            }
        }
        y += h;
    }
    return lines_->end();
}

// In viewport coordinates. An empty rectangle means that the cursor's line starts above or below
// what is shown, so callers test it with isValid() or let it have no effect.
QRect TextView::cursorRect() const {
    const TextPos c = lines_->cursor;
    if (c.line < lines_->top) return {};
    QPointF at = origin();
    for (int i = lines_->top; i < c.line; ++i) {
        at.ry() += heightOf(i);
        // Gives up at the bottom edge, so a cursor far below costs no more layouts than one
        // screen.
        if (at.y() > viewport()->height()) return {};
    }
    const QTextLayout& layout = layoutOf(c.line);
    const QTextLine row = layout.lineForTextPosition(c.column + preeditCursor_);
    if (!row.isValid()) return {};
    const qreal x = row.cursorToX(c.column + preeditCursor_);
    return QRectF(at.x() + x, at.y() + row.y(), 1, row.height()).toAlignedRect();
}

// Counts laid-out rows, not lines. From the first row of a line with two rows, three steps down go
// to its second row, then the next line, then the first row of the line after that, if that next
// line has one row. Upwards, a line is entered at its last row. At either end of the text the
// steps stop, and the position on that edge row nearest to x is returned.
TextPos TextView::movedRows(TextPos from, int rows) const {
    const QTextLayout* layout = &layoutOf(from.line);
    QTextLine row = layout->lineForTextPosition(from.column);
    // Taken before the loop, because row belongs to the first layout and a later layoutOf() may
    // delete it.
    const qreal x = wantedX_ >= 0 ? wantedX_ : (row.isValid() ? row.cursorToX(from.column) : 0);
    int line = from.line;
    int r = row.isValid() ? row.lineNumber() : 0;
    for (int step = rows > 0 ? 1 : -1; rows != 0; rows -= step) {
        if (r + step >= 0 && r + step < layout->lineCount()) {
            r += step;
        } else if (line + step >= 0 && line + step < lines_->lineCount()) {
            line += step;
            layout = &layoutOf(line);
            r = step > 0 ? 0 : layout->lineCount() - 1;
        } else {
            break;
        }
    }
    return {line, layout->lineAt(r).xToCursor(x)};
}

// Works out the target without moving anything, so removeSelectionOr() can use it to find what to
// delete. At a line's end or start the step crosses the line break, which counts as one character;
// at the text's ends p comes back unchanged.
TextPos TextView::moved(TextPos p, QTextCursor::MoveOperation op) const {
    const TextLines& t = *lines_;
    const int length = static_cast<int>(t.line(p.line).size());
    switch (op) {
    case QTextCursor::Start: return {};
    case QTextCursor::End: return t.end();
    case QTextCursor::StartOfBlock: return {p.line, 0};
    case QTextCursor::EndOfBlock: return {p.line, length};
    case QTextCursor::Right:
    case QTextCursor::NextCharacter:
        // The layout gives the next cursor position, not column + 1, so that a character made of
        // several code units is passed in one step.
        if (p.column < length) return {p.line, layoutOf(p.line).nextCursorPosition(p.column)};
        return p.line + 1 < t.lineCount() ? TextPos{p.line + 1, 0} : p;
    case QTextCursor::Left:
    case QTextCursor::PreviousCharacter:
        if (p.column > 0) return {p.line, layoutOf(p.line).previousCursorPosition(p.column)};
        return p.line > 0 ? TextPos{p.line - 1, static_cast<int>(t.line(p.line - 1).size())} : p;
    case QTextCursor::WordRight:
    case QTextCursor::NextWord:
        if (p.column < length) return {p.line, layoutOf(p.line).nextCursorPosition(p.column, QTextLayout::SkipWords)};
        return p.line + 1 < t.lineCount() ? TextPos{p.line + 1, 0} : p;
    case QTextCursor::WordLeft:
    case QTextCursor::PreviousWord:
        if (p.column > 0) return {p.line, layoutOf(p.line).previousCursorPosition(p.column, QTextLayout::SkipWords)};
        return p.line > 0 ? TextPos{p.line - 1, static_cast<int>(t.line(p.line - 1).size())} : p;
    case QTextCursor::Down:
    case QTextCursor::NextRow: return movedRows(p, 1);
    case QTextCursor::Up:
    case QTextCursor::PreviousRow: return movedRows(p, -1);
    case QTextCursor::StartOfLine:
    case QTextCursor::EndOfLine: {
        // These two work on the laid-out row, while StartOfBlock and EndOfBlock take the whole
        // line. In a line without wrapping they come to the same.
        const QTextLine row = layoutOf(p.line).lineForTextPosition(p.column);
        if (!row.isValid()) return p;
        if (op == QTextCursor::StartOfLine) return {p.line, row.textStart()};
        const int rowEnd = row.textStart() + row.textLength();
        // A wrapped row ends before the space at which it wraps.
        const bool wrapped = rowEnd < length;
        // In a line of 25 characters whose first row covers columns 0 to 9, End gives 9. Column 10
        // is where the second row starts, so returning it would show the caret one row lower.
        return {p.line, wrapped && rowEnd > row.textStart() ? rowEnd - 1 : rowEnd};
    }
    case QTextCursor::NextBlock: return p.line + 1 < t.lineCount() ? TextPos{p.line + 1, 0} : p;
    case QTextCursor::PreviousBlock: return p.line > 0 ? TextPos{p.line - 1, 0} : p;
    default: return p;
    }
}

void TextView::setCursorPosition(TextPos p, QTextCursor::MoveMode mode) {
    lines_->cursor = lines_->clamped(p);
    if (mode == QTextCursor::MoveAnchor) lines_->anchor = lines_->cursor;
    cursorMoved();
}

void TextView::moveCursor(QTextCursor::MoveOperation op, QTextCursor::MoveMode mode) {
    const bool rows = op == QTextCursor::Up || op == QTextCursor::Down || op == QTextCursor::NextRow ||
                      op == QTextCursor::PreviousRow;
    // Must run before the cursor moves, since it records the x of the place being left. Passing
    // rows to cursorMoved() then keeps that x for the next Up or Down; any other movement forgets
    // it.
    if (rows) keepColumnX();
    lines_->cursor = moved(lines_->cursor, op);
    if (mode == QTextCursor::MoveAnchor) lines_->anchor = lines_->cursor;
    cursorMoved(rows);
}

void TextView::keepColumnX() {
    // Already set means an earlier row move in the same run recorded it. Keeping that value lets
    // the cursor return to its old x after passing through a short line.
    if (wantedX_ >= 0) return;
    const QTextLine row = layoutOf(lines_->cursor.line).lineForTextPosition(lines_->cursor.column);
    if (row.isValid()) wantedX_ = row.cursorToX(lines_->cursor.column);
}

void TextView::cursorMoved(bool keepColumn) {
    if (!keepColumn) wantedX_ = -1;
    // Scrolls before the input method is told, because the rectangle it asks for is measured from
    // lines_->top.
    ensureCursorVisible();
    restartBlink();
    viewport()->update();
    if (!readOnly_) QGuiApplication::inputMethod()->update(Qt::ImQueryInput);
    accessibleCursorMoved(this);
}

void TextView::ensureCursorVisible() {
    const TextPos c = lines_->cursor;
    int top = lines_->top;
    if (c.line < top) {
        top = c.line;
    } else {
        const QTextLayout& layout = layoutOf(c.line);
        const QTextLine row = layout.lineForTextPosition(c.column);
        // Only the part of the line down to the cursor's row has to fit, not the whole of a long
        // wrapped line.
        qreal used = row.isValid() ? row.y() + row.height() : layout.boundingRect().height();
        const qreal room = viewport()->height() - 2 * kMargin;
        int t = c.line;
        while (t > top && used + heightOf(t - 1) <= room) used += heightOf(--t);
        top = std::max(top, t);
    }
    if (top != lines_->top) {
        // The range is brought up to date first; setValue() would otherwise clamp the new top to
        // an old maximum.
        updateScrollBar();
        verticalScrollBar()->setValue(top);
        lines_->top = verticalScrollBar()->value();
    }
    if (wrap_ == QPlainTextEdit::NoWrap) {
        const QRect r = cursorRect();
        QScrollBar* h = horizontalScrollBar();
        if (r.isValid() && (r.left() < 0 || r.right() > viewport()->width())) {
            updateScrollBar();
            // Leaves some text visible around the cursor. In a view 300 wide, a cursor at -10
            // scrolls by -110 and ends up at 100, a third of the way in; one whose right edge is
            // at 320 scrolls by 120 and ends up at 200.
            h->setValue(h->value() + (r.left() < 0 ? r.left() - viewport()->width() / 3 : r.right() - viewport()->width() * 2 / 3));
        }
    }
}

// Called once the cursor and anchor have their new places. The layouts go first, since the scroll
// bar and the cursor's visibility are both measured with new ones.
void TextView::edited() {
    forgetLayouts();
    updateScrollBar();
    cursorMoved();
}

// The way in for typing, Enter, pasting, input method commits, cutting and the menu's Delete; an
// empty text just removes the selection. typed is passed on to TextLines::replace and is true only
// for typed characters and commits.
void TextView::insert(const QString& text, bool typed) {
    if (readOnly_) return;
    const auto [from, to] = selection();
    // The removed text only for a client that listens: a big selection is long to copy.
    const QString removed = accessibleListening(this) ? lines_->text(from, to) : QString();
    lines_->cursor = lines_->anchor = lines_->replace(from, to, text, typed);
    accessibleTextReplaced(this, from, to, removed, lines_->cursor);
    edited();
}

void TextView::removeSelectionOr(QTextCursor::MoveOperation op) {
    if (readOnly_) return;
    TextPos from = lines_->anchor, to = lines_->cursor;
    if (!hasSelection()) from = moved(to, op);
    if (from == to) return;
    // a and b refer to the local from and to, so those two must stay unchanged until accessibility
    // has been told below.
    const auto [a, b] = std::minmax(from, to);
    const QString removed = accessibleListening(this) ? lines_->text(a, b) : QString();
    lines_->cursor = lines_->anchor = lines_->replace(a, b, QString());
    accessibleTextReplaced(this, a, b, removed, lines_->cursor);
    edited();
}

void TextView::undo() {
    if (readOnly_ || !lines_->canUndo()) return;
    lines_->cursor = lines_->anchor = lines_->undo();
    // The undo call gives back a cursor position but no changed range, so accessibility is told of
    // a whole new text instead of a replacement.
    accessibleTextReset(this);
    edited();
}

void TextView::redo() {
    if (readOnly_ || !lines_->canRedo()) return;
    lines_->cursor = lines_->anchor = lines_->redo();
    accessibleTextReset(this);
    edited();
}

void TextView::selectAll() {
    lines_->anchor = {};
    lines_->cursor = lines_->end();
    cursorMoved();
}

void TextView::copy() const {
    if (hasSelection()) QGuiApplication::clipboard()->setText(selectedText());
}

void TextView::cut() {
    if (readOnly_ || !hasSelection()) return;
    // Before the insert, which removes the selection that copy() reads.
    copy();
    insert(QString(), false);
}

void TextView::paste() {
    if (readOnly_) return;
    const QString text = QGuiApplication::clipboard()->text();
    if (!text.isEmpty() || hasSelection()) insert(text, false);
}

bool TextView::event(QEvent* e) {
    if (e->type() == QEvent::ShortcutOverride) {
        // The keys that edit or move in the text are the text's, not a shortcut's.
        auto* k = static_cast<QKeyEvent*>(e);
        const bool ctrl = k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        if (k == QKeySequence::Copy || k == QKeySequence::Cut || k == QKeySequence::Paste || k == QKeySequence::SelectAll ||
            k == QKeySequence::Undo || k == QKeySequence::Redo || (!ctrl && !k->text().isEmpty() && k->text().at(0).isPrint()) ||
            std::any_of(std::begin(kKeyMoves), std::end(kKeyMoves),
                        [k](const KeyMove& m) { return k->matches(m.move) || k->matches(m.select); })) {
            // Accepting the override makes Qt deliver the key as an ordinary key press, which
            // keyPressEvent() then handles, instead of triggering a shortcut that uses it.
            e->accept();
            return true;
        }
    }
    // The base class would use Tab to move the focus before keyPressEvent() saw it, so a plain Tab
    // is handed over directly. With Ctrl, Alt or Shift it takes the usual way.
    if (e->type() == QEvent::KeyPress && !tabChangesFocus_) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Tab && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier))) {
            keyPressEvent(k);
            return true;
        }
    }
    return QAbstractScrollArea::event(e);
}

void TextView::keyPressEvent(QKeyEvent* e) {
    for (const KeyMove& m : kKeyMoves) {
        if (e->matches(m.move) || e->matches(m.select)) {
            moveCursor(m.op, e->matches(m.select) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
            return;
        }
    }
    const bool pageDown = e->matches(QKeySequence::MoveToNextPage) || e->matches(QKeySequence::SelectNextPage);
    const bool pageUp = e->matches(QKeySequence::MoveToPreviousPage) || e->matches(QKeySequence::SelectPreviousPage);
    if (pageDown || pageUp) {
        const bool select = e->matches(QKeySequence::SelectNextPage) || e->matches(QKeySequence::SelectPreviousPage);
        const int rows = verticalScrollBar()->pageStep();
        const int before = lines_->cursor.line;
        keepColumnX();
        lines_->cursor = movedRows(lines_->cursor, pageDown ? rows : -rows);
        if (!select) lines_->anchor = lines_->cursor;
        // The page moves with the cursor, as far as the text lets it.
        verticalScrollBar()->setValue(lines_->top + lines_->cursor.line - before);
        lines_->top = verticalScrollBar()->value();
        cursorMoved(true);
        return;
    }
    if (e == QKeySequence::SelectAll) return selectAll();
    if (e == QKeySequence::Copy) return copy();
    if (e == QKeySequence::Cut) return cut();
    if (e == QKeySequence::Paste) return paste();
    if (e == QKeySequence::Undo) return undo();
    if (e == QKeySequence::Redo) return redo();
    if (e == QKeySequence::DeleteStartOfWord) return removeSelectionOr(QTextCursor::PreviousWord);
    if (e == QKeySequence::DeleteEndOfWord) return removeSelectionOr(QTextCursor::NextWord);
    if (e->key() == Qt::Key_Backspace && !(e->modifiers() & ~Qt::ShiftModifier))
        return removeSelectionOr(QTextCursor::PreviousCharacter);
    if (e == QKeySequence::Delete) return removeSelectionOr(QTextCursor::NextCharacter);
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        // Return with Ctrl or Alt is left to the parent widget. The keypad modifier is allowed
        // because the numeric keypad's Enter carries it.
        if (readOnly_ || (e->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))) return e->ignore();
        return insert(QStringLiteral("\n"), false);
    }
    const QString text = e->text();
    const bool command = e->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    // A tab is a control character and not printable, so it is let in by name. Text that comes
    // with Ctrl or Meta held is not inserted and the event is passed on.
    if (!readOnly_ && !command && !text.isEmpty() && (text.at(0).isPrint() || text.at(0) == QLatin1Char('\t'))) {
        insert(text, true);
        return;
    }
    e->ignore();
}

void TextView::inputMethodEvent(QInputMethodEvent* e) {
    if (readOnly_) {
        e->ignore();
        return;
    }
    if (!e->commitString().isEmpty() || e->replacementLength() > 0) {
        if (e->replacementLength() > 0 && !hasSelection()) {
            const TextPos c = lines_->cursor;
            // The input method gives the range relative to the cursor. At column 5, a start of -2
            // and a length of 2 select columns 3 to 5, which the insert below then replaces. A
            // selection already there takes precedence.
            lines_->anchor = lines_->clamped({c.line, c.column + e->replacementStart()});
            lines_->cursor = lines_->clamped({c.line, c.column + e->replacementStart() + e->replacementLength()});
        }
        insert(e->commitString(), true);
    }
    preedit_ = e->preeditString();
    preeditCursor_ = 0;
    preeditFormats_.clear();
    for (const QInputMethodEvent::Attribute& a : e->attributes()) {
        if (a.type == QInputMethodEvent::Cursor) preeditCursor_ = a.start;
        if (a.type == QInputMethodEvent::TextFormat) {
            QTextCharFormat f = a.value.value<QTextFormat>().toCharFormat();
            // Attribute positions count from the start of the composition, while the layout counts
            // from the start of the line, hence the added column. It is read after the insert,
            // which may have moved the cursor.
            if (f.isValid()) preeditFormats_ << QTextLayout::FormatRange{lines_->cursor.column + a.start, a.length, f};
        }
    }
    if (preedit_.isEmpty()) preeditCursor_ = 0;
    // Dropped even after an insert, because scrolling to the cursor in there has already laid this
    // line out again with the previous composition.
    layouts_.erase(lines_->cursor.line);
    ensureCursorVisible();
    viewport()->update();
}

QVariant TextView::inputMethodQuery(Qt::InputMethodQuery query) const {
    switch (query) {
    case Qt::ImEnabled: return !readOnly_;
    // cursorRect() counts from the viewport, the input method from the widget, so the viewport's
    // own position is added.
    case Qt::ImCursorRectangle: return QRectF(cursorRect().translated(viewport()->pos()));
    case Qt::ImFont: return font();
    case Qt::ImCursorPosition: return lines_->cursor.column;
    case Qt::ImAnchorPosition:
        // The surrounding text is the cursor's line alone, so positions are columns in it. An
        // anchor on another line has no column there, and the cursor's own is given instead.
        return lines_->anchor.line == lines_->cursor.line ? lines_->anchor.column : lines_->cursor.column;
    case Qt::ImSurroundingText: return lines_->line(lines_->cursor.line);
    case Qt::ImCurrentSelection: return selectedText();
    case Qt::ImHints: return int(Qt::ImhMultiLine);
    default: return QAbstractScrollArea::inputMethodQuery(query);
    }
}

void TextView::mousePressEvent(QMouseEvent* e) {
    // A composition under way is committed where it stands before the cursor moves; one that
    // the input method does not commit is dropped.
    if (!preedit_.isEmpty()) QGuiApplication::inputMethod()->commit();
    // Asked again because the commit can arrive as an inputMethodEvent() during the call above and
    // have cleared preedit_ already.
    if (!preedit_.isEmpty()) {
        preedit_.clear();
        preeditCursor_ = 0;
        preeditFormats_.clear();
        layouts_.erase(lines_->cursor.line);
    }
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (e->button() == Qt::MiddleButton && clipboard->supportsSelection() && !readOnly_) {
        // X11's primary selection goes in where the middle button is pressed.
        setCursorPosition(positionAt(e->position().toPoint()));
        const QString text = clipboard->text(QClipboard::Selection);
        if (!text.isEmpty()) insert(text, false);
        return;
    }
    if (e->button() != Qt::LeftButton) return QAbstractScrollArea::mousePressEvent(e);
    selecting_ = true;
    setCursorPosition(positionAt(e->position().toPoint()),
                      e->modifiers() & Qt::ShiftModifier ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor);
}

void TextView::mouseMoveEvent(QMouseEvent* e) {
    if (!selecting_ || !(e->buttons() & Qt::LeftButton)) return;
    dragAt_ = e->position().toPoint();
    dragSelect();
    // Past the top or the bottom the text scrolls on under the pointer, also while it rests.
    const bool outside = dragAt_.y() < 0 || dragAt_.y() > viewport()->height();
    // Started only when it is not running, since a restart on each move would keep putting the
    // next step off while the pointer moves.
    if (outside && !dragScroll_.isActive()) dragScroll_.start(50, this);
    if (!outside) dragScroll_.stop();
}

// Runs for each pointer move and each timer tick. It scrolls one line first, so that positionAt()
// finds the line that has just come into view; at the text's ends the bar clamps the value and the
// scrolling stops by itself.
void TextView::dragSelect() {
    if (dragAt_.y() < 0) verticalScrollBar()->setValue(lines_->top - 1);
    else if (dragAt_.y() > viewport()->height()) verticalScrollBar()->setValue(lines_->top + 1);
    lines_->top = verticalScrollBar()->value();
    setCursorPosition(positionAt(dragAt_), QTextCursor::KeepAnchor);
}

void TextView::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QAbstractScrollArea::mouseReleaseEvent(e);
    selecting_ = false;
    dragScroll_.stop();
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Fills the primary selection that a middle click pastes, on platforms that have one. The
    // ordinary clipboard is left alone.
    if (hasSelection() && clipboard->supportsSelection()) clipboard->setText(selectedText(), QClipboard::Selection);
}

// Selects the word under the pointer: in "one two", a click at column 5 gives columns 4 to 7, and
// one at column 3, just after "one", gives 0 to 3. selecting_ is not set, so dragging on does not
// change the selection.
void TextView::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const TextPos p = positionAt(e->position().toPoint());
    const QString text = lines_->line(p.line);
    QTextBoundaryFinder words(QTextBoundaryFinder::Word, text);
    words.setPosition(p.column);
    int start = words.isAtBoundary() && (words.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
                    ? p.column
                    : std::max<qsizetype>(0, words.toPreviousBoundary());
    // Looking for the previous boundary has moved the finder, so it is set back to the word's
    // start before the end is searched.
    words.setPosition(start);
    int end = static_cast<int>(words.toNextBoundary());
    if (end < 0) end = static_cast<int>(text.size());
    lines_->anchor = {p.line, start};
    lines_->cursor = {p.line, end};
    cursorMoved();
}

void TextView::contextMenuEvent(QContextMenuEvent* e) {
    // The entries of a plain text area's menu, in Qt's own words (and translations).
    const auto text = [](const char* entry) { return QCoreApplication::translate("QWidgetTextControl", entry); };
    QMenu menu(this);
    const bool selected = hasSelection();
    const bool canPaste = !readOnly_ && !QGuiApplication::clipboard()->text().isEmpty();
    menu.addAction(text("&Undo"), this, [this] { undo(); })->setEnabled(!readOnly_ && isUndoAvailable());
    menu.addAction(text("&Redo"), this, [this] { redo(); })->setEnabled(!readOnly_ && isRedoAvailable());
    menu.addSeparator();
    menu.addAction(text("Cu&t"), this, [this] { cut(); })->setEnabled(selected && !readOnly_);
    menu.addAction(text("&Copy"), this, [this] { copy(); })->setEnabled(selected);
    menu.addAction(text("&Paste"), this, [this] { paste(); })->setEnabled(canPaste);
    // Replaces the selection with nothing and, unlike Cut, leaves the clipboard as it was.
    menu.addAction(text("Delete"), this, [this] { insert(QString(), false); })->setEnabled(selected && !readOnly_);
    menu.addSeparator();
    menu.addAction(text("Select All"), this, [this] { selectAll(); });
    menu.exec(e->globalPos());
}

void TextView::restartBlink() {
    caretShown_ = true;
    const int flash = QApplication::cursorFlashTime();
    // The flash time covers a full cycle, shown and hidden, so each phase gets half: 1000 ms makes
    // a tick every 500. At 0 the timer stays off and the caret is shown steadily.
    if (hasFocus() && flash > 0) blink_.start(flash / 2, this);
    else blink_.stop();
}

void TextView::focusInEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusInEvent(e);
    restartBlink();
    viewport()->update();
}

void TextView::focusOutEvent(QFocusEvent* e) {
    QAbstractScrollArea::focusOutEvent(e);
    // The caret itself goes with the repaint below, because paintEvent() draws it only while the
    // view has the focus.
    blink_.stop();
    viewport()->update();
}

void TextView::timerEvent(QTimerEvent* e) {
    if (e->timerId() == dragScroll_.timerId()) {
        if (selecting_) dragSelect();
        else dragScroll_.stop();
        return;
    }
    if (e->timerId() != blink_.timerId()) return QAbstractScrollArea::timerEvent(e);
    caretShown_ = !caretShown_;
    // Repaints only around the caret, one pixel wider on each side, and not the whole text at
    // every blink.
    viewport()->update(cursorRect().adjusted(-1, 0, 1, 0));
}

}  // namespace morvane::ui
