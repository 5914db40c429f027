#include "core/platform/file_writer.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <climits>
#include <optional>

#include "core/failures.h"
#include "core/platform/native_path.h"

namespace morvane {
namespace {

// Folder part of a native path, without the file name; "." for a bare name.
std::string nativeFolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

std::string nativeNameOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Writes all of bytes at the current offset, going on after short writes and signals.
bool writeAll(int fd, std::string_view bytes) {
    const char* p = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (n == 0) return false;
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// The data is on the disk and the descriptor closed; false when any step failed.
bool finish(int fd, std::string_view bytes) {
    bool ok = writeAll(fd, bytes) && ::fsync(fd) == 0;
    if (::close(fd) != 0) ok = false;
    return ok;
}

// A name of our own beside the target, made with O_EXCL so that it is never someone else's.
int createTemporary(const std::string& folder, const std::string& name, mode_t mode, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = folder + "/." + name + "." + std::to_string(::getpid()) + "." +
                   std::to_string(counter.fetch_add(1)) + ".tmp";
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// The folder's entry for the new name reaches the disk too; a failure here leaves the data
// written and the rename done, so it is not reported.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The folder takes no new file but the file itself may be written: rewrite it where it
// stands, so that a save still succeeds. Written over first and cut after, so that a full disk fails no sooner than
// it must.
WriteFailure rewriteInPlace(const std::string& nativePath, std::string_view bytes) {
    const int fd = ::open(nativePath.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) return WriteFailure::Create;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return WriteFailure::Create;
    }
    const bool ok = writeAll(fd, bytes) && ::ftruncate(fd, static_cast<off_t>(bytes.size())) == 0 && ::fsync(fd) == 0;
    if (::close(fd) != 0 || !ok) return WriteFailure::Write;
    return WriteFailure::None;
}

// The path that a chain of links ends in, each relative target taken in its link's folder;
// a dangling link gives the missing file it names. nullopt for a loop or an unreadable link.
std::optional<std::string> followLinks(std::string path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string target(PATH_MAX, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n <= 0 || static_cast<size_t>(n) >= target.size()) return std::nullopt;
        target.resize(static_cast<size_t>(n));
        path = target.front() == '/' ? target : nativeFolderOf(path) + "/" + target;
    }
    return std::nullopt;
}

// A FIFO or a device written where it stands: no new file, no rename, no truncation.
WriteFailure writeInPlace(const std::string& nativePath, std::string_view bytes) {
    const int fd = ::open(nativePath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return WriteFailure::Create;
    const bool ok = writeAll(fd, bytes);
    if (::close(fd) != 0 || !ok) return WriteFailure::Write;
    return WriteFailure::None;
}

}  // namespace

bool isFileOrMissing(const std::string& nativePath) {
    struct stat st {};
    return ::stat(nativePath.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

WriteFailure replaceFile(const std::string& givenPath, std::string_view bytes, SaveTarget target) {
    // A link is written through rather than replaced by a plain file; a dangling one gets
    // the file it names.
    const std::optional<std::string> followed = followLinks(givenPath);
    if (!followed) return WriteFailure::Create;
    const std::string& nativePath = *followed;
    const std::string folder = nativeFolderOf(nativePath);
    const std::string name = nativeNameOf(nativePath);
    if (name.empty()) return WriteFailure::Create;

    struct stat old {};
    const bool exists = ::lstat(nativePath.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        const bool inPlace = target == SaveTarget::Chosen && (S_ISFIFO(old.st_mode) || S_ISCHR(old.st_mode));
        return inPlace ? writeInPlace(nativePath, bytes) : WriteFailure::Create;
    }
    // The new file keeps the old one's permissions; a first file gets 0644 less the umask.
    const mode_t mode = exists ? (old.st_mode & 07777) : 0644;

    std::string tempPath;
    const int fd = createTemporary(folder, name, mode, tempPath);
    if (fd < 0) return exists ? rewriteInPlace(nativePath, bytes) : WriteFailure::Create;
    // open() applies the umask; the old file's mode is to be kept as it was.
    if (exists) ::fchmod(fd, mode);

    if (!finish(fd, bytes)) {
        ::unlink(tempPath.c_str());
        return WriteFailure::Write;
    }
    if (::rename(tempPath.c_str(), nativePath.c_str()) != 0) {
        ::unlink(tempPath.c_str());
        return WriteFailure::Create;
    }
    syncFolder(folder);
    return WriteFailure::None;
}

void saveFile(const std::string& nativePath, std::string_view bytes) {
    switch (replaceFile(nativePath, bytes)) {
    case WriteFailure::Create: throw EFCreateError(pathText(nativePath));
    case WriteFailure::Write: throw EWriteError();
    case WriteFailure::None: return;
    }
}

}  // namespace morvane
