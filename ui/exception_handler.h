#pragma once
// The application's exception handler. Every event handler of the program's windows runs
// its work through runGuarded, so that no failure crosses Qt's frames: the failure is shown
// in the error box and the event loop goes on.
#include <exception>
#include <string>

namespace morvane::ui {

// The error box: the message with the full-stop rule, the application's title as caption,
// the error icon and one OK button; the file it concerns, if any, on a second line.
void showException(const std::string& message, const std::string& file = {});

// Shows the error box for any exception: a Failure's message, a standard exception's
// what(), or an empty message for anything else.
void handleException(std::exception_ptr e);

template <class F>
void runGuarded(F&& work) noexcept {
    try {
        work();
    } catch (...) {
        handleException(std::current_exception());
    }
}

}  // namespace morvane::ui
