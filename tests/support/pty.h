#pragma once
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace morvane::testing {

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

}  // namespace morvane::testing
