#pragma once
// Undo and redo in the text area, in one order for the commands that rewrite the working
// text and the user's own typing. Typing since the text was last shown is undone by the
// text area itself, edit by edit; before that, each command and each run of typing between
// two commands is one step of the core's history, a snapshot of bytes. Ctrl+Z undoes,
// Ctrl+Y and Ctrl+Shift+Z redo.
#include <QObject>

#include <optional>
#include <string>

#include "core/command_history.h"
#include "ui/memo_screen.h"
#include "ui/text_view.h"

namespace morvane::ui {

class MemoHistory : public QObject {
public:
    MemoHistory(TextView& view, MemoScreen& screen);

    // Before any command: the user's typing becomes the working text as one step of its own
    // (the text area's own records of it go, so that nothing is undone twice).
    void takeUserEdit();
    // Around a command that rewrites the working text: the text before it is kept, and
    // becomes a step once the command has changed the text.
    void beforeCommand();
    void afterCommand();
    // After a command that ran on a worker: before is the text it started from, which
    // becomes a step once the command has changed the text. A cancelled one leaves none.
    void afterCommand(std::string before);

    void undo();
    void redo();

    const CommandHistory& steps() const { return history_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void restore(std::string text);

    TextView& view_;
    MemoScreen& screen_;
    CommandHistory history_;
    std::optional<std::string> before_;
};

// The first line of the text area that begins with keyword, as code page 936 bytes: from the
// working text while the user has not edited it, else from the area's own lines.
std::optional<std::string> firstMemoLineWithKeyword(const TextView& view, const WorkingText& text,
                                                    std::string_view keyword);

}  // namespace morvane::ui
