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
#include "core/platform/temporary_files.h"

namespace morvane {
namespace {

std::atomic<unsigned> temporaryCounter{0};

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

// A name of our own beside the target, made with O_EXCL so that it is never someone else's.
int createTemporary(const std::string& folder, const std::string& name, mode_t mode, std::string& tempPath) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = temporaryName(folder, name, static_cast<long>(::getpid()), temporaryCounter.fetch_add(1));
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

// An unnamed file in the folder (O_TMPFILE): a process killed before the end leaves
// nothing. -1 with errno when the file system or the kernel has no such files.
int createUnnamed(const std::string& folder, mode_t mode) {
#ifdef O_TMPFILE
    return ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
#else
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// Whether a failed O_TMPFILE open means only that such files are not to be had here, so
// that a named temporary file may still be tried.
bool unnamedUnsupported(int err) { return err == EOPNOTSUPP || err == EISDIR || err == EINVAL || err == ENOENT; }

// Gives the unnamed file a temporary name of our own beside the target, so that it can be
// renamed over it; a name that stands already (left by a process of the same id) is passed
// over. The guard covers each name before it exists.
bool linkUnnamed(int fd, const std::string& folder, const std::string& name, std::string& tempPath,
                 std::optional<TemporaryGuard>& guard) {
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath = temporaryName(folder, name, static_cast<long>(::getpid()), temporaryCounter.fetch_add(1));
        guard.reset();
        guard.emplace(tempPath);
        // AT_EMPTY_PATH needs a capability that a user seldom has; /proc's link does not.
        if (::linkat(fd, "", AT_FDCWD, tempPath.c_str(), AT_EMPTY_PATH) == 0 ||
            (errno != EEXIST && ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, tempPath.c_str(), AT_SYMLINK_FOLLOW) == 0))
            return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

// The folder's entry for the new name reaches the disk too; a failure here leaves the data
// written and the rename done, so it is not reported.
void syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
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

}  // namespace

bool isFileOrMissing(const std::string& nativePath) {
    struct stat st {};
    return ::stat(nativePath.c_str(), &st) != 0 || S_ISREG(st.st_mode);
}

FileReplacement::FileReplacement(const std::string& givenPath, SaveTarget target) {
    // A link is written through rather than replaced by a plain file; a dangling one gets
    // the file it names.
    const std::optional<std::string> followed = followLinks(givenPath);
    failure_ = WriteFailure::Create;
    if (!followed) return;
    nativePath_ = *followed;
    folder_ = nativeFolderOf(nativePath_);
    name_ = nativeNameOf(nativePath_);
    if (name_.empty()) return;

    struct stat old {};
    const bool exists = ::lstat(nativePath_.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) {
        // A FIFO or a device written where it stands: no new file, no rename, no truncation.
        if (target != SaveTarget::Chosen || !(S_ISFIFO(old.st_mode) || S_ISCHR(old.st_mode))) return;
        fd_ = ::open(nativePath_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (fd_ < 0) return;
        inPlace_ = true;
        failure_ = WriteFailure::None;
        return;
    }
    // The new file keeps the old one's permissions; a first file gets 0644 less the umask.
    const mode_t mode = exists ? (old.st_mode & 07777) : 0644;

    removeStaleTemporaries(folder_, name_);
    // No temporary file, no save: the old file stays as it was (never rewritten in place,
    // which a full disk or a kill would leave torn).
    fd_ = createUnnamed(folder_, mode);
    unnamed_ = fd_ >= 0;
    if (!unnamed_) {
        if (!unnamedUnsupported(errno)) return;
        fd_ = createTemporary(folder_, name_, mode, tempPath_);
        if (fd_ < 0) return;
        guard_.emplace(tempPath_);
    }
    // open() applies the umask; the old file's mode is to be kept as it was.
    if (exists) ::fchmod(fd_, mode);
    failure_ = WriteFailure::None;
}

FileReplacement::~FileReplacement() { discard(); }

void FileReplacement::discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    fd_ = -1;
    if (!inPlace_ && !unnamed_) ::unlink(tempPath_.c_str());
}

void FileReplacement::write(std::string_view bytes) {
    if (failure_ == WriteFailure::None && !writeAll(fd_, bytes)) failure_ = WriteFailure::Write;
}

WriteFailure FileReplacement::commit() {
    if (failure_ != WriteFailure::None) {
        discard();
        return failure_;
    }
    const int fd = fd_;
    fd_ = -1;
    if (inPlace_) return ::close(fd) != 0 ? WriteFailure::Write : WriteFailure::None;
    if (unnamed_) {
        const bool written = ::fsync(fd) == 0;
        const bool linked = written && linkUnnamed(fd, folder_, name_, tempPath_, guard_);
        if (::close(fd) != 0 || !written) {
            if (linked) ::unlink(tempPath_.c_str());
            return WriteFailure::Write;
        }
        if (!linked) return WriteFailure::Create;
    } else {
        const bool synced = ::fsync(fd) == 0;
        if (::close(fd) != 0 || !synced) {
            ::unlink(tempPath_.c_str());
            return WriteFailure::Write;
        }
    }
    if (::rename(tempPath_.c_str(), nativePath_.c_str()) != 0) {
        ::unlink(tempPath_.c_str());
        return WriteFailure::Create;
    }
    syncFolder(folder_);
    return WriteFailure::None;
}

WriteFailure replaceFile(const std::string& nativePath, std::string_view bytes, SaveTarget target) {
    FileReplacement file(nativePath, target);
    file.write(bytes);
    return file.commit();
}

void saveFile(const std::string& nativePath, std::string_view bytes) {
    switch (replaceFile(nativePath, bytes)) {
    case WriteFailure::Create: throw EFCreateError(pathText(nativePath));
    case WriteFailure::Write: throw EWriteError();
    case WriteFailure::None: return;
    }
}

}  // namespace morvane
