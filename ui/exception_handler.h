#pragma once
// The application's exception handler. Every event handler of the program's windows runs
// its work through runGuarded, so that no failure crosses Qt's frames: the failure is shown
// in the error box and the event loop goes on.
#include <exception>
#include <string>

namespace morvane::ui {

// TApplication.ShowException: the error box with the full-stop rule, the application's
// title as caption, the error icon and one OK button.
void showException(const std::string& message);

// TApplication.HandleException for the exception in flight.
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
