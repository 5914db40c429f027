#include "core/platform/temporary_files.h"

#include <dirent.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <memory>
#include <mutex>

namespace morvane {
namespace {

// The paths that a signal handler may have to remove: fixed buffers, so that the handler
// reads them without allocating. A slot is claimed by setting its flag after its path is in.
constexpr int kSlots = 16;
constexpr size_t kPathBytes = 4096;
struct Slot {
    std::atomic<bool> used{false};
    std::atomic<bool> ready{false};
    char path[kPathBytes];
};
Slot slots[kSlots];

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void removeTemporariesAndEnd(int sig) {
    const int saved = errno;
    for (Slot& s : slots)
        if (s.ready.load()) ::unlink(s.path);
    // The usual end for this signal: the default action, raised again once this returns.
    ::signal(sig, SIG_DFL);
    ::raise(sig);
    errno = saved;
}

// Once per process: only where nobody chose an action of their own (an ignored SIGHUP under
// nohup stays ignored; a handler of the window stays its own).
void installHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (const int sig : kSignals) {
            struct sigaction old {};
            if (::sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL || (old.sa_flags & SA_SIGINFO)) continue;
            struct sigaction act {};
            act.sa_handler = removeTemporariesAndEnd;
            sigemptyset(&act.sa_mask);
            for (const int other : kSignals) sigaddset(&act.sa_mask, other);
            ::sigaction(sig, &act, nullptr);
        }
    });
}

bool allDigits(std::string_view s) {
    if (s.empty()) return false;
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

std::string temporaryName(const std::string& folder, const std::string& name, long pid, unsigned n) {
    return folder + "/." + name + "." + std::to_string(pid) + "." + std::to_string(n) + ".tmp";
}

TemporaryGuard::TemporaryGuard(const std::string& path) {
    if (path.size() >= kPathBytes) return;
    installHandlers();
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (!slots[i].used.compare_exchange_strong(expected, true)) continue;
        std::memcpy(slots[i].path, path.c_str(), path.size() + 1);
        slots[i].ready.store(true);
        slot_ = i;
        return;
    }
}

TemporaryGuard::~TemporaryGuard() {
    if (slot_ < 0) return;
    slots[slot_].ready.store(false);
    slots[slot_].used.store(false);
}

void removeStaleTemporaries(const std::string& folder, const std::string& name) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    const std::string prefix = "." + name + ".";
    const time_t hourAgo = std::time(nullptr) - 3600;
    while (const dirent* e = ::readdir(dir.get())) {
        // ".NAME." + PID + "." + N + ".tmp", PID and N decimal.
        std::string_view rest = e->d_name;
        if (!rest.starts_with(prefix) || !rest.ends_with(".tmp")) continue;
        rest = rest.substr(prefix.size(), rest.size() - prefix.size() - 4);
        const size_t dot = rest.find('.');
        if (dot == std::string_view::npos || !allDigits(rest.substr(0, dot)) || !allDigits(rest.substr(dot + 1)) ||
            dot > 9)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(std::string(rest.substr(0, dot))));
        if (pid <= 0 || pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        const std::string path = folder + "/" + e->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || st.st_mtime > hourAgo)
            continue;
        ::unlink(path.c_str());
    }
}

}  // namespace morvane
