#include "ui/exception_handler.h"
#include "ui/memo_history.h"

#include <QKeyEvent>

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

MemoHistory::MemoHistory(TextView& view, MemoScreen& screen) : QObject(&view), view_(view), screen_(screen) {
    view_.installEventFilter(this);
}

void MemoHistory::takeUserEdit() {
    // While a command runs the text area shows its steps, which are no edit. The text before
    // the typing moves into the history: the edit replaces it whole.
    std::optional<std::string> before = screen_.takeUserEdit();
    if (!before) return;
    // The text area's own records of the typing go, so that nothing is undone twice.
    view_.clearUndoRedoStacks();
    if (screen_.memo().text() != *before) history_.push(std::move(*before));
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
    if (view_.isUndoAvailable()) {
        view_.undo();
        return;
    }
    takeUserEdit();
    if (history_.canUndo()) restore(history_.undo(screen_.takeText()));
}

void MemoHistory::redo() {
    if (view_.isRedoAvailable()) {
        view_.redo();
        return;
    }
    // Typing after an undo starts a new branch: what was undone cannot come back.
    if (view_.isModified()) {
        history_.dropRedo();
        return;
    }
    if (history_.canRedo()) restore(history_.redo(screen_.takeText()));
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

std::optional<std::string> firstMemoLineWithKeyword(const TextView& view, const WorkingText& text,
                                                    std::string_view keyword) {
    if (!view.isModified()) {
        const auto line = firstLineWithKeyword(text.text(), keyword);
        return line ? std::optional<std::string>(*line) : std::nullopt;
    }
    if (keyword.empty()) return std::nullopt;
    const TextLines& lines = view.lines();
    for (int i = 0; i < lines.lineCount(); ++i) {
        std::string bytes = lines.lineBytes(i);
        if (bytes.starts_with(keyword)) return bytes;
    }
    return std::nullopt;
}

}  // namespace morvane::ui
