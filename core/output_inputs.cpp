#include "core/output_inputs.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

#include "core/platform/dir_listing.h"

namespace morvane {
namespace {

using Identity = std::pair<dev_t, ino_t>;

std::optional<Identity> identityOf(const std::string& path) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return std::nullopt;
    return Identity{st.st_dev, st.st_ino};
}

std::optional<InputClash> clashWith(const Identity& out, const RunInputs& inputs) {
    const auto same = [&](const std::string& path) { return identityOf(path) == out; };
    if (inputs.standardInput) {
        struct stat in {};
        // A terminal or a pipe is read and written as a stream: only a file would be cut
        // under its reader.
        if (::fstat(STDIN_FILENO, &in) == 0 && S_ISREG(in.st_mode) && Identity{in.st_dev, in.st_ino} == out)
            return InputClash{InputKind::StandardInput, {}};
    }
    if (same(inputs.log)) return InputClash{InputKind::Log, inputs.log};
    for (const std::string& settings : inputs.settingsFiles)
        if (same(settings)) return InputClash{InputKind::Settings, settings};
    if (same(inputs.program)) return InputClash{InputKind::Program, inputs.program};
    for (const std::string& other : inputs.others)
        if (same(other)) return InputClash{InputKind::Other, other};
    if (!inputs.photoFolder.empty()) {
        const std::string folder = inputs.photoFolder.ends_with('/') ? inputs.photoFolder : inputs.photoFolder + "/";
        // The folder's one reading, an entry's inode taken from the listing itself: only a
        // link (or an entry of unknown kind) is looked up, so that a folder of many thousand
        // photos costs no stat per photo.
        for (const FolderEntry& e : readFolder(folder).entries) {
            if (!endsWithFolded(e.name, ".jpg") && !endsWithFolded(e.name, ".jpeg")) continue;
            const bool lookUp = e.kind == DT_LNK || e.kind == DT_UNKNOWN;
            if ((lookUp || e.inode == static_cast<uint64_t>(out.second)) && same(folder + e.name))
                return InputClash{InputKind::Photo, folder + e.name};
        }
    }
    return std::nullopt;
}

}  // namespace

std::optional<InputClash> outputClash(const std::string& nativeOutput, const RunInputs& inputs) {
    const auto out = identityOf(nativeOutput);
    if (!out) return std::nullopt;
    return clashWith(*out, inputs);
}

std::optional<InputClash> descriptorClash(int fd, const RunInputs& inputs) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return std::nullopt;
    if (!S_ISREG(st.st_mode)) return std::nullopt;
    return clashWith(Identity{st.st_dev, st.st_ino}, inputs);
}

std::string inputKindText(InputKind kind) {
    switch (kind) {
    case InputKind::Log: return "the log";
    case InputKind::Photo: return "the photo";
    case InputKind::Settings: return "the settings file";
    case InputKind::Program: return "the program";
    case InputKind::Other: return "an input of the run";
    case InputKind::StandardInput: return "standard input, the log";
    }
    return {};
}

}  // namespace morvane
