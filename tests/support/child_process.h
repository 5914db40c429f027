#pragma once
// Runs a part of a test in a forked child: for limits that must not touch the test process
// (RLIMIT_FSIZE), and for permission checks, which root passes whatever the mode says, so
// that a root child drops to the unprivileged "nobody" first.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>

namespace morvane::testing {

constexpr uid_t kNobody = 65534;

// The child's exit code: body's result, or 100 + signal number when it died of one.
inline int runInChild(const std::function<int()>& body, bool unprivileged = false) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        if (unprivileged && ::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(99);
        int code = 98;
        try {
            code = body();
        } catch (...) {
            code = 97;
        }
        ::_exit(code);
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    if (WIFSIGNALED(status)) return 100 + WTERMSIG(status);
    return WEXITSTATUS(status);
}

}  // namespace morvane::testing
