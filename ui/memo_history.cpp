#include "ui/exception_handler.h"
#include "ui/memo_history.h"

#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>

#include "core/platform/codec.h"
#include "core/pos_preview.h"
#include "ui/message_boxes.h"

namespace morvane::ui {
namespace {

enum class Key { None, Undo, Redo };

Key keyOf(const QKeyEvent& e) {
    const Qt::KeyboardModifiers mods = e.modifiers() & ~Qt::KeypadModifier;
    if (e.key() == Qt::Key_Z && mods == Qt::ControlModifier) return Key::Undo;
    if (e.key() == Qt::Key_Y && mods == Qt::ControlModifier) return Key::Redo;
    if (e.key() == Qt::Key_Z && mods == (Qt::ControlModifier | Qt::ShiftModifier)) return Key::Redo;
    return Key::None;
}

}  // namespace

MemoHistory::MemoHistory(QPlainTextEdit& view, MemoScreen& screen) : QObject(&view), view_(view), screen_(screen) {
    view_.installEventFilter(this);
}

void MemoHistory::takeUserEdit() {
    QTextDocument* doc = view_.document();
    // While a command runs the text area shows its steps, which are no edit.
    if (screen_.running() || !doc->isModified()) return;
    // The text before the typing moves into the history: the edit replaces it whole.
    std::string before = screen_.memo().take();
    screen_.takeUserEdit();
    doc->clearUndoRedoStacks();
    if (screen_.memo().text() != before) history_.push(std::move(before));
}

void MemoHistory::beforeCommand() {
    takeUserEdit();
    before_.reset();
    // A text that alone outgrows the history is not copied: it could not be kept.
    if (screen_.memo().text().size() <= history_.cap()) before_ = screen_.memo().text();
}

void MemoHistory::afterCommand() {
    if (!before_) {
        history_.clear();
        return;
    }
    if (*before_ != screen_.memo().text()) history_.push(std::move(*before_));
    before_.reset();
}

void MemoHistory::afterCommand(std::string before) {
    if (before.size() > history_.cap()) {
        history_.clear();
        return;
    }
    if (before != screen_.memo().text()) history_.push(std::move(before));
}

void MemoHistory::undo() {
    if (view_.document()->isUndoAvailable()) {
        view_.undo();
        return;
    }
    takeUserEdit();
    if (history_.canUndo()) restore(history_.undo(screen_.memo().take()));
}

void MemoHistory::redo() {
    if (view_.document()->isRedoAvailable()) {
        view_.redo();
        return;
    }
    // Typing after an undo starts a new branch: what was undone cannot come back.
    if (view_.document()->isModified()) {
        history_.dropRedo();
        return;
    }
    if (history_.canRedo()) restore(history_.redo(screen_.memo().take()));
}

void MemoHistory::restore(std::string text) {
    screen_.memo().setText(std::move(text));
    screen_.present();
}

bool MemoHistory::eventFilter(QObject* watched, QEvent* event) {
    if (watched != &view_ || (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
        return QObject::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const Key k = keyOf(*key);
    if (k == Key::None) return QObject::eventFilter(watched, event);
    // The text area keeps these keys from the window's shortcuts, and takes them here; while
    // a command runs the text is read-only and stays as it is.
    key->accept();
    if (view_.isReadOnly()) return true;
    if (event->type() == QEvent::KeyPress) runGuarded([&] { k == Key::Undo ? undo() : redo(); });
    return true;
}

std::optional<std::string> firstMemoLineWithKeyword(const QPlainTextEdit& view, const WorkingText& text,
                                                    std::string_view keyword) {
    if (!view.document()->isModified()) {
        const auto line = firstLineWithKeyword(text.text(), keyword);
        return line ? std::optional<std::string>(*line) : std::nullopt;
    }
    if (keyword.empty()) return std::nullopt;
    for (QTextBlock b = view.document()->firstBlock(); b.isValid(); b = b.next()) {
        // Shift+Enter leaves a line separator inside a block: it ends a line too.
        for (const QString& piece : b.text().split(QChar::LineSeparator)) {
            const std::string bytes = utf16ToCp936(piece.toStdU16String());
            if (bytes.starts_with(keyword)) return bytes;
        }
    }
    return std::nullopt;
}

}  // namespace morvane::ui
