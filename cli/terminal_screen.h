#pragma once
// The command line's screen: the working text and the panels in memory, and, on a
// terminal, the last line of the working text (the wait message, then each progress line)
// shown in place on standard error whenever a command asks for the text to be drawn.
#include <cstdio>
#include <string_view>

#include "core/screen.h"

namespace morvane::cli {

class TerminalScreen : public Screen {
public:
    // Shows progress only when asked to and err is a terminal.
    TerminalScreen(std::FILE* err, bool progress);

    WorkingText& memo() override { return memo_; }
    StatusPanels& status() override { return status_; }
    void showNow() override;

    // A status line (code page 936), after wiping the progress line.
    void printStatus(std::string_view cp936Line);
    // Wipes the progress line, if one is shown.
    void endProgress();

private:
    std::FILE* err_;
    bool progress_;
    bool lineShown_ = false;
    WorkingText memo_;
    StatusPanels status_;
};

}  // namespace morvane::cli
