#pragma once
// The survey of the main window, run on the command line: choose the log (with its photo
// census), "快速读取", "提取POS", "加照片", in that order, on one Survey and one screen. The
// result is the working text, the bytes that "存盘" would save.
#include <cstdio>
#include <string>

#include "cli/options.h"
#include "cli/terminal_screen.h"

namespace morvane::cli {

// Throws the Failure of the command that failed. A failure of the settings load is
// reported on err and the run goes on with the flags as they stand, as the window does.
// Prints one status line per command unless quiet.
std::string runSurvey(const Options& options, TerminalScreen& screen, std::FILE* err);

}  // namespace morvane::cli
