#pragma once
// What an accessibility client (a screen reader) sees of Memo1's own view (ui/text_view.h):
// an editable text whose offsets run over the view's lines, '\n' between them, as a plain
// text area's did. Edits made through it go through the view's own editing, so they are
// undone as typing is and refused while the text is read-only.
#include <QAccessibleTextInterface>
#include <QString>

#include "ui/text_lines.h"

class QAccessibleEvent;

namespace morvane::ui {

class TextView;

// A text alone, without a view: Qt's own rules for characters, words and lines find their
// boundaries in it (the view hands them a few lines around an offset, never the whole text).
class AccessibleTextOnly final : public QAccessibleTextInterface {
public:
    explicit AccessibleTextOnly(QString text) : text_(std::move(text)) {}
    QString text(int startOffset, int endOffset) const override { return text_.mid(startOffset, endOffset - startOffset); }
    int characterCount() const override { return static_cast<int>(text_.size()); }
    void selection(int, int* startOffset, int* endOffset) const override { *startOffset = *endOffset = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override;

private:
    QString text_;
};

// Makes Qt ask us for a TextView's interface; once is enough, more does no harm.
void installTextViewAccessible();

// Whether a client may listen: accessibility is on, or the view's interface was asked for.
bool accessibleListening(const TextView* view);

// The view tells its clients what changed. Each costs nothing while no client listens,
// beyond marking the offsets over the lines as out of date.
// [from, removedEnd) held removed and now holds the text up to insertedEnd.
void accessibleTextReplaced(TextView* view, TextPos from, TextPos removedEnd, const QString& removed, TextPos insertedEnd);
// The text changed as a whole (another text shown, an undo or a redo).
void accessibleTextReset(TextView* view);
void accessibleCursorMoved(TextView* view);
void accessibleReadOnlyChanged(TextView* view);

// Every event the views send also goes to this observer while one is set: Qt passes events
// on only while a platform's accessibility is on, which an offscreen test has not.
using AccessibleEventObserver = void (*)(QAccessibleEvent*);
void observeAccessibleEvents(AccessibleEventObserver observer);

}  // namespace morvane::ui
