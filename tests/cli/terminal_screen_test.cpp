// The progress line on a terminal: each time a command asks for the text to be drawn, the
// last line of the working text replaces the line shown before (back to the line's start,
// the text in UTF-8, the rest of the older line erased); a status line first wipes it. Off
// a terminal, or when quiet, nothing but the status lines is written.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "cli/terminal_screen.h"
#include "core/platform/codec.h"
#include "tests/support/pty.h"

namespace morvane::cli {
namespace {

using testing::Pty;

TEST(TerminalScreen, ShowsTheLastLineInPlaceAndWipesItBeforeAStatusLine) {
    Pty pty;
    ASSERT_NE(pty.terminal(), nullptr);
    TerminalScreen screen(pty.terminal(), true);
    WorkingText& memo = screen.memo();
    memo.add(utf8ToCp936("系统正在读取数据，请稍后..."));
    screen.showNow();
    EXPECT_EQ(pty.drain(), "\r系统正在读取数据，请稍后...\x1b[K");
    memo.add(utf8ToCp936("已经处理完第100000行"));
    screen.showNow();
    EXPECT_EQ(pty.drain(), "\r已经处理完第100000行\x1b[K");
    screen.printStatus("291/6");
    EXPECT_EQ(pty.drain(), "\r\x1b[K" "291/6\n");
    // Nothing left to wipe: the status line comes alone.
    screen.printStatus(utf8ToCp936("处理完总6行."));
    EXPECT_EQ(pty.drain(), "处理完总6行.\n");
    // The status lines are no part of the working text: its last line is shown again.
    screen.showNow();
    screen.endProgress();
    screen.endProgress();
    EXPECT_EQ(pty.drain(), "\r已经处理完第100000行\x1b[K\r\x1b[K");
}

TEST(TerminalScreen, QuietOrOffATerminalShowsNoProgress) {
    Pty pty;
    ASSERT_NE(pty.terminal(), nullptr);
    TerminalScreen quiet(pty.terminal(), false);
    quiet.memo().add("CAM");
    quiet.showNow();
    quiet.endProgress();
    EXPECT_EQ(pty.drain(), "");

    std::FILE* file = std::tmpfile();
    TerminalScreen plain(file, true);
    plain.memo().add("CAM");
    plain.showNow();
    plain.printStatus("1/1");
    std::rewind(file);
    char buf[64] = {};
    const size_t n = std::fread(buf, 1, sizeof buf, file);
    EXPECT_EQ(std::string(buf, n), "1/1\n");
    std::fclose(file);
}

}  // namespace
}  // namespace morvane::cli
