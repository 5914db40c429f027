#pragma once
// What the road test under a real X server asks of the program through its environment, and
// nothing when the variables are unset:
//   MORVANE_STEP_PAUSE_MS=N  each step of a long command pauses N ms (core/step_pause.h),
//                            so that a small flight's command runs long enough to be watched
//   MORVANE_TRACE=1          prints to standard error "focus NAME" whenever the keyboard
//                            focus moves (the widget's object name), and "busy" / "idle"
//                            when the main window's commands start and stop waiting, and
//                            "shown NAME TITLE" when a window (a box, a dialog) is shown
namespace morvane::ui {

void installTestHooksFromEnvironment();

}  // namespace morvane::ui
