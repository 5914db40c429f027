#include "core/command_history.h"

#include <utility>

namespace morvane {

namespace {

// A text that holds mostly unused room (a read reserves for the whole log) gives it back;
// any other keeps its room, which is counted, rather than be copied to save a little.
void trim(std::string& s) {
    if (s.capacity() > 2 * s.size() + 4096) s.shrink_to_fit();
}

}  // namespace

void CommandHistory::push(std::string before) {
    dropRedo();
    trim(before);
    if (weight(before) > cap_) {
        clear();
        return;
    }
    bytes_ += weight(before);
    undo_.push_back(std::move(before));
    fitCap();
}

std::string CommandHistory::undo(std::string current) {
    std::string before = std::move(undo_.back());
    undo_.pop_back();
    bytes_ -= weight(before);
    keep(redo_, std::move(current));
    return before;
}

std::string CommandHistory::redo(std::string current) {
    std::string after = std::move(redo_.back());
    redo_.pop_back();
    bytes_ -= weight(after);
    keep(undo_, std::move(current));
    return after;
}

void CommandHistory::keep(std::deque<std::string>& to, std::string text) {
    // Measured before it is trimmed: trimming a text too large to keep would copy it for nothing.
    if (text.size() + sizeof(std::string) > cap_) {
        // Without it, nothing on its side leads back to the text as it now stands.
        for (const std::string& s : to) bytes_ -= weight(s);
        to.clear();
        return;
    }
    trim(text);
    bytes_ += weight(text);
    to.push_back(std::move(text));
    fitCap();
}

void CommandHistory::dropRedo() {
    for (const std::string& s : redo_) bytes_ -= weight(s);
    redo_.clear();
}

void CommandHistory::clear() {
    undo_.clear();
    redo_.clear();
    bytes_ = 0;
}

void CommandHistory::fitCap() {
    // The oldest undo steps first; a redo step is only dropped when no undo step is left,
    // and then from the far end (the one that would be redone last).
    while (bytes_ > cap_ && !undo_.empty()) {
        bytes_ -= weight(undo_.front());
        undo_.pop_front();
    }
    while (bytes_ > cap_ && !redo_.empty()) {
        bytes_ -= weight(redo_.front());
        redo_.pop_front();
    }
}

}  // namespace morvane
