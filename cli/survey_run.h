#pragma once
// The survey of the main window, run on the command line: choose the log (with its photo
// census), "快速读取", "提取POS", "加照片", in that order, on one Survey and one screen. The
// result is the working text, the bytes that "存盘" would save.
#include <cstdio>
#include <string>

#include "cli/cli_failure.h"
#include "cli/options.h"
#include "cli/terminal_screen.h"
#include "core/failures.h"

namespace morvane::cli {

// Where the program's own path is read from; a test hands in a link of its own.
struct RunPlace {
    std::string selfLink = "/proc/self/exe";
};

// The flags of the run: -f, or P_Morvane.ini when the run takes its fields from it (loaded
// and repaired as the window's start-up does; a failure stops the run). Throws CliFailure.
void takeFlags(Survey& survey, const Options& options, const RunPlace& place);

// Throws CliFailure. Prints one status line per command unless quiet, and the warnings
// (always) on err.
std::string runSurvey(const Options& options, TerminalScreen& screen, std::FILE* err, const RunPlace& place = {});

// A full path, as the window's file dialog gives one.
std::string fullPath(const std::string& nativePath);

// "-" as the LOG is standard input; its photos are then those of the current folder.
bool readsStandardInput(const Options& options);
// The path the log is read from, and the photo folder for chooseLog (empty: the log's).
std::string logReadPath(const Options& options);
std::string photoFolderOf(const Options& options);

// The text of a failure for standard error, in UTF-8, with the error box's full stop: a
// failure that names a file names shownPath in its place; any other is put after
// "shownPath: " (nothing before it when shownPath is empty).
std::string failureText(const Failure& failure, const std::string& shownPath);

}  // namespace morvane::cli
