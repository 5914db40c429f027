#pragma once
// Undo and redo of the commands that rewrite the working text, and of the user's edits
// between them. A step holds one snapshot of the text's bytes: the text before the step
// while it can be undone, the text after it once undone. The snapshots together stay under
// a cap; the oldest steps go first.
#include <cstddef>
#include <deque>
#include <string>

namespace morvane {

class CommandHistory {
public:
    static constexpr size_t kDefaultCap = size_t{256} << 20;

    explicit CommandHistory(size_t capBytes = kDefaultCap) : cap_(capBytes) {}

    // A step that turned `before` into the text as it now stands. Drops the steps that
    // could be redone. A step that alone exceeds the cap cannot be kept, and without it no
    // earlier text can be reached either: the history is emptied.
    void push(std::string before);

    bool canUndo() const noexcept { return !undo_.empty(); }
    bool canRedo() const noexcept { return !redo_.empty(); }
    size_t undoSteps() const noexcept { return undo_.size(); }
    size_t redoSteps() const noexcept { return redo_.size(); }

    // Undo the last step: current is the text as it stands (kept for redo); returns the
    // text before the step. Only when canUndo().
    std::string undo(std::string current);
    // Redo the last undone step: the mirror of undo. Only when canRedo().
    std::string redo(std::string current);

    // The user changed the text after an undo: nothing can be redone any more.
    void dropRedo();
    void clear();

    // What the snapshots hold, in bytes.
    size_t bytes() const noexcept { return bytes_; }
    size_t cap() const noexcept { return cap_; }

private:
    static size_t weight(const std::string& s) noexcept { return s.capacity() + sizeof(std::string); }
    // Keeps the text that an undo or redo leaves, on the side that leads back to it.
    void keep(std::deque<std::string>& to, std::string text);
    void fitCap();

    size_t cap_;
    size_t bytes_ = 0;
    std::deque<std::string> undo_;  // oldest first
    std::deque<std::string> redo_;  // the next to redo last
};

}  // namespace morvane
