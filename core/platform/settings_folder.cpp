#include "core/platform/settings_folder.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/paths.h"
#include "core/platform/file_writer.h"
#include "core/platform/private_profile.h"

namespace morvane {
namespace {

bool isFullPath(const char* p) { return p != nullptr && p[0] == '/'; }

// Makes the folder and its missing parents, private to the user as a configuration folder
// should be; true when it stands as a folder afterwards.
bool makeFolder(const std::string& dir) {
    struct stat st{};
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
    const std::string parent = extractFileDir(dir);
    if (parent.empty() || parent == dir || !makeFolder(parent)) return false;
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

bool exists(const std::string& path) {
    struct stat st{};
    return ::lstat(path.c_str(), &st) == 0;
}

}  // namespace

bool canCreateFileIn(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    // Only a file system without nameless files gets the second try, with a name of our own.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return false;
    std::string name = dir + "/.P_Morvane-probe-XXXXXX";
    fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(name.c_str());
    return true;
}

std::string userConfigHome() {
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); isFullPath(xdg)) return xdg;
    if (const char* home = std::getenv("HOME"); isFullPath(home)) return std::string(home) + "/.config";
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && isFullPath(found->pw_dir))
        return std::string(found->pw_dir) + "/.config";
    return {};
}

FilesFolder chooseFilesFolder(const std::string& exeDir, const std::string& configHome) {
    if (canCreateFileIn(exeDir) || configHome.empty()) return {exeDir};
    const std::string dir = configHome + "/morvane";
    if (!makeFolder(dir) || !canCreateFileIn(dir)) return {exeDir};
    FilesFolder chosen{dir, false, false};
    const std::string settings = settingsFilePath(dir);
    if (exists(settings)) return chosen;
    chosen.firstUse = true;
    // The starting point; what cannot be read as a settings file (a FIFO, a folder) is left
    // alone, and the start-up load then writes the defaults.
    const std::string beside = settingsFilePath(exeDir);
    if (exists(beside))
        if (const std::optional<std::string> text = readProfileText(beside)) replaceFile(settings, *text);
    return chosen;
}

}  // namespace morvane
