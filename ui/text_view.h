#pragma once
// Memo1's view of its own over the lines of the working text (ui/text_lines.h): it lays out
// and paints only the lines that are on screen, so that showing a text of millions of lines
// costs no work per line. It edits as a plain text area does: typing (with input methods),
// Backspace and Delete, Enter, selection by mouse and by Shift with the moving keys,
// copy, cut and paste (and X11's middle-button paste), select all, undo and redo of its own edits, the arrows, Home and
// End, PageUp and PageDown, Ctrl+Home and Ctrl+End, the wheel and the scroll bar. Lines
// wrap at the view's width; the vertical scroll bar counts lines, as a plain text area's does.
#include <QAbstractScrollArea>
#include <QBasicTimer>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QTextLayout>

#include <memory>
#include <unordered_map>

#include "ui/text_lines.h"

namespace morvane::ui {

class TextView : public QAbstractScrollArea {
    // The class name tells Qt's accessibility that this is not a bare scroll area.
    Q_OBJECT

public:
    using LineWrapMode = QPlainTextEdit::LineWrapMode;

    explicit TextView(QWidget* parent = nullptr);
    ~TextView() override;

    // The lines shown, as a text area shows a document; taking them leaves one empty line.
    const TextLines& lines() const { return *lines_; }
    void setLines(std::unique_ptr<TextLines> lines);
    std::unique_ptr<TextLines> takeLines();

    QString toPlainText() const { return lines_->plainText(); }
    // Replaces the text: no undo records, not modified, the cursor at the start.
    void setPlainText(const QString& text);
    // A new last line, as an edit; the cursor stays where it is.
    void appendPlainText(const QString& text);
    void clear() { setPlainText(QString()); }

    void moveCursor(QTextCursor::MoveOperation op, QTextCursor::MoveMode mode = QTextCursor::MoveAnchor);
    TextPos cursorPosition() const { return lines_->cursor; }
    void setCursorPosition(TextPos p, QTextCursor::MoveMode mode = QTextCursor::MoveAnchor);
    QString selectedText() const;
    // The text typed, pasted or put by an input method at the cursor, over the selection.
    void insertPlainText(const QString& text) { insert(text, false); }

    bool isReadOnly() const { return readOnly_; }
    void setReadOnly(bool readOnly);
    bool tabChangesFocus() const { return tabChangesFocus_; }
    void setTabChangesFocus(bool b) { tabChangesFocus_ = b; }
    LineWrapMode lineWrapMode() const { return wrap_; }
    void setLineWrapMode(LineWrapMode mode);

    bool isModified() const { return lines_->modified(); }
    void setModified(bool modified) { lines_->setModified(modified); }
    bool isUndoAvailable() const { return lines_->canUndo(); }
    bool isRedoAvailable() const { return lines_->canRedo(); }
    void undo();
    void redo();
    void clearUndoRedoStacks() { lines_->clearUndo(); }

    void selectAll();
    void copy() const;
    void cut();
    void paste();

    // The widths of the rows that line i is laid out in, at the view's width now.
    QList<qreal> rowWidths(int line) const;
    int firstVisibleLine() const { return lines_->top; }

    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void inputMethodEvent(QInputMethodEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    void timerEvent(QTimerEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    // What an accessibility client sees of the view (ui/text_view_accessible.h).
    friend class TextViewAccessible;

    // The layout of a line at the view's width, kept while nothing changes.
    const QTextLayout& layoutOf(int line) const;
    qreal heightOf(int line) const { return layoutOf(line).boundingRect().height(); }
    void forgetLayouts() const { layouts_.clear(); }
    qreal wrapWidth() const;
    QPointF origin() const;

    void insert(const QString& text, bool typed);
    void removeSelectionOr(QTextCursor::MoveOperation op);
    TextPos moved(TextPos from, QTextCursor::MoveOperation op) const;
    TextPos movedRows(TextPos from, int rows) const;
    TextPos positionAt(QPoint point) const;
    bool hasSelection() const { return lines_->cursor != lines_->anchor; }
    std::pair<TextPos, TextPos> selection() const;
    QRect cursorRect() const;

    // After the text or the cursor changed.
    void edited();
    void cursorMoved(bool keepColumn = false);
    // Up, Down and the page keys keep to the x at which the cursor stood before the first.
    void keepColumnX();
    void ensureCursorVisible();
    void updateScrollBar();
    // The first line from which the last lines fill the view.
    int lastTop() const;
    void restartBlink();
    // A drag that selects: the cursor follows the pointer, the text scrolls past the edges.
    void dragSelect();

    std::unique_ptr<TextLines> lines_;
    bool readOnly_ = false;
    bool tabChangesFocus_ = false;
    LineWrapMode wrap_ = QPlainTextEdit::WidgetWidth;
    qreal wantedX_ = -1;  // the column's x that Up and Down keep
    QString preedit_;
    int preeditCursor_ = 0;
    QList<QTextLayout::FormatRange> preeditFormats_;
    bool caretShown_ = true;
    bool selecting_ = false;
    QBasicTimer blink_;
    QBasicTimer dragScroll_;
    QPoint dragAt_;
    mutable std::unordered_map<int, std::unique_ptr<QTextLayout>> layouts_;
    bool accessibleMade_ = false;     // a client asked for the view's interface
    unsigned accessibleChanges_ = 0;  // edits and new texts, so its offsets know when they are old
};

}  // namespace morvane::ui
