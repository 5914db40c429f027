#pragma once
// What a command sees of the window: the working text, the status panels, and the
// request to draw the text at once. The window implements it over Memo1 and StatusBar1;
// the tests and the command line use MemoryScreen.
#include "core/status_panels.h"
#include "core/working_text.h"

namespace morvane {

class Screen {
public:
    virtual ~Screen() = default;
    virtual WorkingText& memo() = 0;
    virtual StatusPanels& status() = 0;
    // Draws the working text now, before the command goes on. Commands also
    // call it after each progress line, so that a long run shows how far it is.
    virtual void showNow() = 0;
};

class MemoryScreen : public Screen {
public:
    WorkingText& memo() override { return memo_; }
    StatusPanels& status() override { return status_; }
    void showNow() override {}

private:
    WorkingText memo_;
    StatusPanels status_;
};

}  // namespace morvane
