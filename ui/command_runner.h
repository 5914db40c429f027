#pragma once
// The one way in which a command of the program's windows runs: one command at a time, with
// the wait cursor from its start to its end, under the exception handler. A modal box that
// a command opens runs an event loop of its own; a click that reaches a button there (a
// window the box does not block, a test's scripted answer) starts no second command.
#include <QApplication>

#include <exception>

#include "ui/exception_handler.h"

namespace morvane::ui {

// Holds the program's one command slot while it lives, if the slot was free. A command that
// goes on after its handler returns (work on another thread) keeps one until it ends.
class CommandSlot {
public:
    CommandSlot() : held_(!taken()) { taken() = taken() || held_; }
    ~CommandSlot() {
        if (held_) taken() = false;
    }
    CommandSlot(const CommandSlot&) = delete;
    CommandSlot& operator=(const CommandSlot&) = delete;

    bool held() const { return held_; }

private:
    static bool& taken() {
        static bool t = false;
        return t;
    }
    const bool held_;
};

// The wait cursor over every window of the program while it lives.
class WaitCursor {
public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

// Runs the command unless another one runs; a failure is shown in the error box once the
// command has ended and the wait cursor is gone.
template <class Command>
void runCommand(Command&& command) noexcept {
    const CommandSlot slot;
    if (!slot.held()) return;
    std::exception_ptr failure;
    try {
        const WaitCursor wait;
        command();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) handleException(failure);
}

}  // namespace morvane::ui
