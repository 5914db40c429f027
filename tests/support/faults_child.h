#pragma once
// Runs a fault in a forked child, so that a file-size limit or a mount namespace never
// reaches the test process, and brings back the message of the Failure that the child's
// action ended with ("" when it ended without one).
#include <gtest/gtest.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>
#include <optional>
#include <string>

#include "core/failures.h"
#include "tests/support/child_process.h"

namespace morvane::testing {

// What the child makes of the platform before it acts; false when it could not.
using FaultSetup = std::function<bool()>;

// nullopt when the child could not set the fault up or died.
inline std::optional<std::string> failureInChild(const FaultSetup& setup, const std::function<void()>& action) {
    int fds[2];
    if (::pipe(fds) != 0) return std::nullopt;
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        if (!setup()) ::_exit(2);
        std::string message;
        try {
            action();
        } catch (const Failure& f) {
            message = f.message();
        } catch (...) {
            ::_exit(3);
        }
        const char* p = message.data();
        size_t left = message.size();
        while (left > 0) {
            const ssize_t n = ::write(fds[1], p, left);
            if (n <= 0) ::_exit(4);
            p += n;
            left -= static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(fds[1]);
    std::string message;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) message.append(buf, static_cast<size_t>(n));
    ::close(fds[0]);
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    return message;
}

// A write that falls short: files may grow to `bytes` only, and SIGXFSZ is ignored so that
// the write returns short (then fails with EFBIG) instead of killing the process.
inline FaultSetup fileSizeLimit(rlim_t bytes) {
    return [bytes] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{bytes, bytes};
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
    };
}

// Whether this machine lets a child see a folder through a read-only bind mount of its own.
inline bool readOnlyMountWorks(const std::string& folder) {
    return runInChild([&] {
               if (::unshare(CLONE_NEWNS) != 0) return 1;
               if (::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) return 2;
               if (::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) != 0) return 3;
               if (::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0) return 4;
               return 0;
           }) == 0;
}

// A read-only program folder. Where the machine allows it, the folder is mounted read-only
// in the child's own mount namespace (a real EROFS, which stops root too); elsewhere the
// folder's write bits are taken away and the child drops to "nobody" (EACCES).
inline FaultSetup readOnlyFolder(const std::string& folder, bool realMount) {
    return [folder, realMount] {
        if (realMount) {
            return ::unshare(CLONE_NEWNS) == 0 && ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
                   ::mount(folder.c_str(), folder.c_str(), nullptr, MS_BIND, nullptr) == 0 &&
                   ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
        }
        return ::chmod(folder.c_str(), 0555) == 0 && (::geteuid() != 0 || (::setgid(kNobody) == 0 && ::setuid(kNobody) == 0));
    };
}

inline FaultSetup noFault() {
    return [] { return true; };
}

}  // namespace morvane::testing
