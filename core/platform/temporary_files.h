#pragma once
// The temporary files of a save: the hidden ".NAME.PID.N.tmp" beside the target, removed on
// SIGINT, SIGTERM and SIGHUP while it stands, and those that earlier runs left behind.
#include <string>

namespace morvane {

// The temporary name of a target's save: folder + "/." + name + "." + pid + "." + n + ".tmp".
std::string temporaryName(const std::string& folder, const std::string& name, long pid, unsigned n);

// While one of these lives, a signal that ends the process first removes the file at path
// (a handler is installed only for the signals whose action is still the default one; the
// process then ends with the signal's usual status).
class TemporaryGuard {
public:
    explicit TemporaryGuard(const std::string& path);
    ~TemporaryGuard();
    TemporaryGuard(const TemporaryGuard&) = delete;
    TemporaryGuard& operator=(const TemporaryGuard&) = delete;

private:
    int slot_ = -1;
};

// Removes the temporary files that earlier saves of folder/name left: exactly that target's
// form, regular files owned by this user, last changed more than an hour ago, whose process
// is not running. Anything else stays.
void removeStaleTemporaries(const std::string& folder, const std::string& name);

}  // namespace morvane
