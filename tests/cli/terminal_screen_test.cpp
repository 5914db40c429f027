// The progress line on a terminal: each time a command asks for the text to be drawn, the
// last line of the working text replaces the line shown before (back to the line's start,
// the text in UTF-8, the rest of the older line erased); a status line first wipes it. Off
// a terminal, or when quiet, nothing but the status lines is written.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "cli/terminal_screen.h"
#include "core/platform/codec.h"

namespace morvane::cli {
namespace {

// A pseudo-terminal in raw mode: the screen writes to its terminal side, the test reads the
// bytes from the other.
class Pty {
public:
    Pty() {
        master_ = ::posix_openpt(O_RDWR | O_NOCTTY);
        if (master_ < 0 || ::grantpt(master_) != 0 || ::unlockpt(master_) != 0) return;
        const int slave = ::open(::ptsname(master_), O_RDWR | O_NOCTTY);
        if (slave < 0) return;
        termios t{};
        ::tcgetattr(slave, &t);
        ::cfmakeraw(&t);
        ::tcsetattr(slave, TCSANOW, &t);
        terminal_ = ::fdopen(slave, "w");
    }
    ~Pty() {
        if (terminal_) std::fclose(terminal_);
        if (master_ >= 0) ::close(master_);
    }
    std::FILE* terminal() const { return terminal_; }
    // All that the terminal side wrote so far.
    std::string drain() {
        std::fflush(terminal_);
        std::string got;
        pollfd p{master_, POLLIN, 0};
        char buf[4096];
        while (::poll(&p, 1, 50) > 0 && (p.revents & POLLIN)) {
            const ssize_t n = ::read(master_, buf, sizeof buf);
            if (n <= 0) break;
            got.append(buf, static_cast<size_t>(n));
        }
        return got;
    }

private:
    int master_ = -1;
    std::FILE* terminal_ = nullptr;
};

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
