/*
 * Draws the last line of the working text over itself on a terminal and wipes it before other
 * output. Off a terminal progress_ is false, so lineShown_ stays false and no escape codes are
 * written.
 */
#include "cli/terminal_screen.h"

#include <unistd.h>

#include <string>

#include "core/platform/codec.h"

namespace morvane::cli {

TerminalScreen::TerminalScreen(std::FILE* err, bool progress)
    : err_(err), progress_(progress && ::isatty(::fileno(err)) == 1) {}

void TerminalScreen::showNow() {
    if (!progress_) return;
    std::string_view text = memo_.text();
    // Without this, text ending in a line break would show an empty last line: "a\r\nb\r\n" must
    // give "b".
    if (text.ends_with("\r\n")) text.remove_suffix(2);
    const size_t lastBreak = text.rfind("\r\n");
    const std::string_view last = lastBreak == std::string_view::npos ? text : text.substr(lastBreak + 2);
    // Back to the line's start, the text, then erase what an older, longer line left.
    std::fprintf(err_, "\r%s\x1b[K", cp936ToUtf8(last).c_str());
    std::fflush(err_);
    lineShown_ = true;
}

void TerminalScreen::endProgress() {
    if (!lineShown_) return;
    std::fputs("\r\x1b[K", err_);
    lineShown_ = false;
}

void TerminalScreen::printStatus(std::string_view cp936Line) {
    endProgress();
    std::fprintf(err_, "%s\n", cp936ToUtf8(cp936Line).c_str());
    std::fflush(err_);
}

}  // namespace morvane::cli
