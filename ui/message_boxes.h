#pragma once
// The application's modal boxes and its exception handler. Every event handler of the
// program's windows runs its work through runGuarded, so that no failure crosses Qt's
// frames: the failure is shown in the error box and the event loop goes on.
#include <exception>
#include <string>

#include "core/failures.h"

namespace morvane::ui {

// TApplication.MessageBox: text and caption are code page 936 bytes; flags as the Windows
// MessageBox (MB_OK, MB_ICONERROR). Modal to every window of the program.
void messageBox(const std::string& text, const std::string& caption, unsigned flags);

// TApplication.ShowException: the error box with the full-stop rule, the application's
// title as caption, the error icon and one OK button; the file it concerns, if any, on a
// second line.
void showException(const std::string& message, const std::string& file = {});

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
