#pragma once
// The application's message box (the exception handler, exception_handler.h, shows its
// error box through it).
#include <string>

namespace morvane::ui {

// A message box with one OK button: text and caption are code page 936 bytes; the flags
// choose the icon (MB_OK, MB_ICONERROR). Modal to every window of the program.
void messageBox(const std::string& text, const std::string& caption, unsigned flags);

}  // namespace morvane::ui
