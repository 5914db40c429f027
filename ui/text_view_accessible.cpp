/*
 * Presents a TextView to accessibility clients as one string and maps its flat offsets to the
 * view's lines and columns. Client requests come in through the two text interfaces, become
 * positions in posAt, act on the view and are answered through offsetOf. Changes travel the other
 * way: the view reports them, text changes raise its change count, and events go out while a
 * client may listen. Line lengths and starts are cached, and version_ compared with that count
 * tells whether they still fit.
 */
#include "ui/text_view_accessible.h"

#include <QAccessibleWidget>
#include <QScrollBar>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ui/text_view.h"

namespace morvane::ui {

QString AccessibleTextOnly::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = *endOffset = 0;
    return {};
}

namespace {

AccessibleEventObserver observer = nullptr;

void send(QAccessibleEvent* e) {
    if (observer) observer(e);
    QAccessible::updateAccessibility(e);
}

// Lines around the one asked about that the boundaries above may reach into.
constexpr int kWindowLines = 2;

}  // namespace

class TextViewAccessible final : public QAccessibleWidget,
                                 public QAccessibleTextInterface,
                                 public QAccessibleEditableTextInterface {
public:
    explicit TextViewAccessible(TextView* view) : QAccessibleWidget(view, QAccessible::EditableText) {
        view->accessibleMade_ = true;
    }

    static bool listening(const TextView* view) { return view->accessibleMade_ || QAccessible::isActive(); }

    // Qt calls the factory with the object's class name and then with those of its base classes.
    // Null for other names leaves a subclass free to have its own interface and still fall back to
    // this one.
    static QAccessibleInterface* create(const QString& className, QObject* object) {
        auto* view = qobject_cast<TextView*>(object);
        if (!view || className != QLatin1String(TextView::staticMetaObject.className())) return nullptr;
        return new TextViewAccessible(view);
    }

    // The view's interface, or null while no client may listen (none is made for nobody).
    static TextViewAccessible* of(TextView* view) {
        // The check must come before the query: queryAccessibleInterface makes a missing
        // interface, and its constructor would mark the view as listened to.
        if (!listening(view)) return nullptr;
        return dynamic_cast<TextViewAccessible*>(QAccessible::queryAccessibleInterface(view));
    }

    // Runs after the edit, when the view already holds the new text: the inserted part is read
    // back from the view, while the removed part has to come from the caller.
    static void replaced(TextView* view, TextPos from, TextPos removedEnd, const QString& removed, TextPos insertedEnd) {
        // Counted even with nobody listening, so that an interface whose offsets missed this edit
        // finds its version behind and rebuilds them.
        const unsigned before = view->accessibleChanges_++;
        TextViewAccessible* self = of(view);
        if (!self) return;
        // The cached lengths can be patched only if they described the text right before this
        // edit; otherwise version_ stays old and current() starts afresh at the next offset asked
        // for.
        if (self->version_ == before) self->splice(from.line, removedEnd.line, insertedEnd.line);
        const QString inserted = view->lines().text(from, insertedEnd);
        if (removed.isEmpty() && inserted.isEmpty()) return;
        const int at = self->offsetOf(from);
        if (removed.isEmpty()) {
            QAccessibleTextInsertEvent e(view, at, inserted);
            send(&e);
        } else if (inserted.isEmpty()) {
            QAccessibleTextRemoveEvent e(view, at, removed);
            send(&e);
        } else {
            QAccessibleTextUpdateEvent e(view, at, removed, inserted);
            send(&e);
        }
    }

    static void reset(TextView* view) {
        ++view->accessibleChanges_;
        if (!of(view)) return;
        // One event for the whole text: it names the change, not the texts, which may be
        // millions of lines (clients read what they need afresh).
        QAccessibleTextUpdateEvent e(view, 0, QString(), QString());
        send(&e);
    }

    static void cursorMoved(TextView* view) {
        TextViewAccessible* self = of(view);
        if (!self) return;
        const TextLines& t = view->lines();
        QAccessibleTextCursorEvent cursor(view, self->offsetOf(t.cursor));
        send(&cursor);
        const auto [from, to] = std::minmax(t.cursor, t.anchor);
        // A selection that has just gone is reported once too, with -1 for both offsets; after
        // that selected_ is false and plain cursor moves send the cursor event alone.
        if (from != to || self->selected_) {
            QAccessibleTextSelectionEvent selection(view, from != to ? self->offsetOf(from) : -1, from != to ? self->offsetOf(to) : -1);
            send(&selection);
        }
        self->selected_ = from != to;
    }

    static void readOnlyChanged(TextView* view) {
        if (!of(view)) return;
        QAccessible::State changed;
        changed.readOnly = true;
        changed.editable = true;
        QAccessibleStateChangeEvent e(view, changed);
        send(&e);
    }

    void* interface_cast(QAccessible::InterfaceType t) override {
        // The casts matter: each interface is a separate base at its own address, and a void
        // pointer can't be adjusted afterwards.
        if (t == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (t == QAccessible::EditableTextInterface) return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.multiLine = true;
        s.selectableText = true;
        s.readOnly = view()->isReadOnly();
        s.editable = !view()->isReadOnly();
        return s;
    }

    // The text interface.
    QString text(int startOffset, int endOffset) const override {
        return view()->lines().text(posAt(startOffset), posAt(endOffset));
    }
    using QAccessibleWidget::text;

    int characterCount() const override {
        const TextLines& t = view()->lines();
        return offsetOf(t.end());
    }

    int cursorPosition() const override { return offsetOf(view()->lines().cursor); }
    void setCursorPosition(int position) override { view()->setCursorPosition(posAt(position)); }

    int selectionCount() const override { return view()->lines().cursor != view()->lines().anchor ? 1 : 0; }
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
        if (selectionIndex != 0 || selectionCount() == 0) return;
        const auto [from, to] = std::minmax(view()->lines().cursor, view()->lines().anchor);
        *startOffset = offsetOf(from);
        *endOffset = offsetOf(to);
    }
    // The view holds one selection: adding one replaces it.
    void addSelection(int startOffset, int endOffset) override { setSelection(0, startOffset, endOffset); }
    void setSelection(int selectionIndex, int startOffset, int endOffset) override {
        if (selectionIndex != 0) return;
        // The first move puts the anchor at the start, the second takes the cursor to the end.
        // Offsets 9 and 4 leave the cursor before the anchor, and selection() then reports 4 and
        // 9.
        view()->setCursorPosition(posAt(startOffset));
        view()->setCursorPosition(posAt(endOffset), QTextCursor::KeepAnchor);
    }
    void removeSelection(int selectionIndex) override {
        if (selectionIndex != 0) return;
        view()->setCursorPosition(view()->lines().cursor);
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset, int* endOffset) const override {
        return boundary(offset, type, startOffset, endOffset, &QAccessibleTextInterface::textBeforeOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset, int* endOffset) const override {
        return boundary(offset, type, startOffset, endOffset, &QAccessibleTextInterface::textAtOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* startOffset, int* endOffset) const override {
        return boundary(offset, type, startOffset, endOffset, &QAccessibleTextInterface::textAfterOffset);
    }

    // Walks down from the first shown line, adding heights, and gives up at the viewport's bottom,
    // so lines further down are not measured. A line above or below the view gives an empty
    // rectangle.
    QRect characterRect(int offset) const override {
        TextView* v = view();
        const TextPos p = posAt(offset);
        if (p.line < v->lines().top) return {};
        QPointF at = v->origin();
        for (int i = v->lines().top; i < p.line; ++i) {
            at.ry() += v->heightOf(i);
            if (at.y() >= v->viewport()->height()) return {};
        }
        const QTextLayout& layout = v->layoutOf(p.line);
        const QTextLine row = layout.lineForTextPosition(p.column);
        if (!row.isValid()) return {};
        const qreal x = row.cursorToX(p.column);
        const bool inRow = p.column < row.textStart() + row.textLength();
        // The end of a row, such as the offset of a '\n', has no next character to measure to, so
        // an average width stands in.
        const qreal width = inRow ? row.cursorToX(p.column + 1) - x : QFontMetricsF(v->font()).averageCharWidth();
        const QRect local = QRectF(at.x() + x, at.y() + row.y(), std::max<qreal>(1, width), row.height()).toAlignedRect();
        return {v->viewport()->mapToGlobal(local.topLeft()), local.size()};
    }

    int offsetAtPoint(const QPoint& point) const override {
        const QPoint local = view()->viewport()->mapFromGlobal(point);
        if (!view()->viewport()->rect().contains(local)) return -1;
        return offsetOf(view()->positionAt(local));
    }

    void scrollToSubstring(int startIndex, int) override {
        TextView* v = view();
        const TextPos p = posAt(startIndex);
        qreal y = v->origin().y();
        // A line counts as shown if it is not above the first shown one and its top is above the
        // viewport's bottom. Otherwise the scroll bar, whose value is a line number, is set to it.
        bool shown = p.line >= v->lines().top;
        for (int i = v->lines().top; shown && i < p.line; ++i) {
            y += v->heightOf(i);
            shown = y < v->viewport()->height();
        }
        if (!shown) v->verticalScrollBar()->setValue(p.line);
    }

    // Plain text: one run without attributes.
    QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        (void)offset;
        *endOffset = characterCount();
        return {};
    }

    // The editable text interface: as if the range were selected and the text typed over it.
    void insertText(int offset, const QString& text) override { replaceText(offset, offset, text); }
    void deleteText(int startOffset, int endOffset) override { replaceText(startOffset, endOffset, QString()); }
    void replaceText(int startOffset, int endOffset, const QString& text) override {
        TextView* v = view();
        // Checked before the cursor moves, so a refused edit leaves the user's selection alone.
        if (v->isReadOnly()) return;
        v->setCursorPosition(posAt(startOffset));
        // With equal offsets nothing is selected and the text is inserted; with empty text the
        // selected range goes away.
        v->setCursorPosition(posAt(endOffset), QTextCursor::KeepAnchor);
        v->insertPlainText(text);
    }

private:
    TextView* view() const { return static_cast<TextView*>(widget()); }

    using Boundary = QString (QAccessibleTextInterface::*)(int, QAccessible::TextBoundaryType, int*, int*) const;
    QString boundary(int offset, QAccessible::TextBoundaryType type, int* startOffset, int* endOffset, Boundary rule) const {
        *startOffset = *endOffset = -1;
        const TextLines& t = view()->lines();
        int first = 0, last = t.lineCount() - 1;
        // NoBoundary means the whole text, so the window is not narrowed.
        if (type != QAccessible::NoBoundary) {
            const TextPos p = posAt(offset);
            first = std::max(0, p.line - kWindowLines);
            last = std::min(last, p.line + kWindowLines);
        }
        // offsetOf also brings the cache up to date through current(), which lineLength on the
        // next line relies on.
        const int base = offsetOf({first, 0});
        const AccessibleTextOnly window(t.text({first, 0}, {last, lineLength(last)}));
        int start = -1, end = -1;
        const QString found = (window.*rule)(offset - base, type, &start, &end);
        // Qt's markers of nothing found stay as they are.
        *startOffset = start < 0 ? start : start + base;
        *endOffset = end < 0 ? end : end + base;
        return found;
    }

    // The offsets over the lines: each line's length and where it starts, both found only as
    // far as they are asked for, and kept across edits (an edit moves the lengths after it
    // and forgets the starts after it; another text forgets them all).
    void current() const {
        const TextView* v = view();
        if (version_ == v->accessibleChanges_ && length_.size() == static_cast<size_t>(v->lines().lineCount())) return;
        version_ = v->accessibleChanges_;
        length_.assign(static_cast<size_t>(v->lines().lineCount()), -1);
        start_.assign(length_.size(), 0);
        known_ = 1;
    }

    void splice(int from, int removedLast, int insertedLast) {
        const auto first = length_.begin() + from;
        length_.erase(first, first + (removedLast - from + 1));
        length_.insert(length_.begin() + from, static_cast<size_t>(insertedLast - from + 1), -1);
        // Entries from known_ on may be stale; knowStart overwrites them before they are read.
        start_.resize(length_.size());
        // Line from itself still starts where it did, hence the + 1.
        known_ = std::min(known_, static_cast<size_t>(from) + 1);
        version_ = view()->accessibleChanges_;
    }

    // Callers must have run current() first; -1 marks a length not yet read.
    int lineLength(int line) const {
        int& n = length_[static_cast<size_t>(line)];
        if (n < 0) n = static_cast<int>(view()->lines().line(line).size());
        return n;
    }

    void knowStart() const {
        // The + 1 is the '\n' after the line: a line of 5 characters starting at 0 puts the next
        // start at 6.
        start_[known_] = start_[known_ - 1] + lineLength(static_cast<int>(known_ - 1)) + 1;
        ++known_;
    }

    int offsetOf(TextPos p) const {
        current();
        p = view()->lines().clamped(p);
        while (known_ <= static_cast<size_t>(p.line)) knowStart();
        // Sums are kept in 64 bits and capped on the way out, as Qt's offsets are int.
        return static_cast<int>(std::min<int64_t>(start_[static_cast<size_t>(p.line)] + p.column, INT32_MAX));
    }

    TextPos posAt(int offset) const {
        current();
        if (offset <= 0) return {};
        while (known_ < length_.size() && start_[known_ - 1] + lineLength(static_cast<int>(known_ - 1)) < offset) knowStart();
        const auto after = std::upper_bound(start_.begin(), start_.begin() + static_cast<ptrdiff_t>(known_), static_cast<int64_t>(offset));
        const int line = static_cast<int>(after - start_.begin()) - 1;
        return {line, static_cast<int>(std::min<int64_t>(offset - start_[static_cast<size_t>(line)], lineLength(line)))};
    }

    mutable unsigned version_ = ~0u;
    mutable std::vector<int> length_;
    mutable std::vector<int64_t> start_;
    mutable size_t known_ = 1;
    bool selected_ = false;
};

bool accessibleListening(const TextView* view) { return TextViewAccessible::listening(view); }

void installTextViewAccessible() {
    // A static's initializer runs once, so repeated calls don't install the factory again; the
    // comma gives the void call a value.
    static const bool installed = (QAccessible::installFactory(&TextViewAccessible::create), true);
    (void)installed;
}

void observeAccessibleEvents(AccessibleEventObserver o) { observer = o; }

void accessibleTextReplaced(TextView* view, TextPos from, TextPos removedEnd, const QString& removed, TextPos insertedEnd) {
    TextViewAccessible::replaced(view, from, removedEnd, removed, insertedEnd);
}
void accessibleTextReset(TextView* view) { TextViewAccessible::reset(view); }
void accessibleCursorMoved(TextView* view) { TextViewAccessible::cursorMoved(view); }
void accessibleReadOnlyChanged(TextView* view) { TextViewAccessible::readOnlyChanged(view); }

}  // namespace morvane::ui
