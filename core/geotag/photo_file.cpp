#include "core/geotag/photo_file.h"

#include "core/geotag/jpeg_segments.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cerrno>

namespace morvane::geotag {
namespace {

// Hidden names of our own, never twice in one process.
std::string hiddenName() {
    static std::atomic<unsigned> counter{0};
    return ".morvane-geotag." + std::to_string(::getpid()) + "." + std::to_string(counter.fetch_add(1)) + ".tmp";
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

bool readWholeFd(int fd, std::string& out) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return false;
    // resize keeps the buffer of the photo before: no fresh pages per photo.
    out.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    for (;;) {
        if (done == out.size()) out.resize(out.size() + 65536);  // the file grew
        const ssize_t n = ::read(fd, out.data() + done, out.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    out.resize(done);
    return true;
}

bool readWholeFile(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = readWholeFd(fd, out);
    const int e = errno;
    ::close(fd);
    errno = e;
    return ok;
}

bool readInPieces(int fd, off_t at, size_t most, std::string& buffer, const std::function<bool(std::string_view)>& piece) {
    buffer.resize(kPieceBytes);
    while (most > 0) {
        const ssize_t n = ::pread(fd, buffer.data(), std::min(buffer.size(), most), at);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        if (!piece(std::string_view(buffer.data(), static_cast<size_t>(n)))) return false;
        at += n;
        most -= static_cast<size_t>(n);
    }
    return true;
}

// The photo's head: enough of it to hold everything up to its first scan. Cameras put a few
// kilobytes to 64 KB before the image data; a file whose head is longer is read whole.
bool readPhotoHead(const std::string& path, std::string& out) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    out.resize(256 * 1024);
    const ssize_t n = ::pread(fd, out.data(), out.size(), 0);
    const int e = errno;
    ::close(fd);
    if (n < 0) return errno = e, false;
    out.resize(static_cast<size_t>(n));
    if (out.size() < 256 * 1024 || scanJpegHead(out, nullptr).has_value()) return true;
    return readWholeFile(path, out);
}

NewFile::NewFile(const std::string& folder, mode_t mode) : folder_(folder) {
    dirFd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd_ < 0) {
        error_ = errno;
        return;
    }
    fd_ = ::openat(dirFd_, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd_ >= 0 || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
        if (fd_ < 0) error_ = errno;
        else ::fchmod(fd_, mode);
        return;
    }
    // No unnamed files here: a hidden name of our own, removed on any failure.
    for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
        tempPath_ = hiddenName();
        fd_ = ::openat(dirFd_, tempPath_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ < 0 && errno != EEXIST) break;
    }
    if (fd_ < 0) {
        error_ = errno;
        tempPath_.clear();
    } else {
        ::fchmod(fd_, mode);
    }
}

NewFile::~NewFile() {
    if (map_) ::munmap(map_, mapSize_);
    if (fd_ >= 0) ::close(fd_);
    if (!published_ && !tempPath_.empty()) ::unlinkat(dirFd_, tempPath_.c_str(), 0);
    if (dirFd_ >= 0) ::close(dirFd_);
}

bool NewFile::write(std::initializer_list<std::string_view> pieces) { return write(pieces, -1, 0, {}); }

// As much of [at, at + n) of from as the kernel copies; stops at the first refusal that
// means the file systems cannot (nothing copied yet): the caller writes the rest itself.
bool NewFile::copyInKernel(int from, off_t at, size_t n, size_t& done) {
    done = 0;
    while (done < n) {
        off_t src = at + static_cast<off_t>(done);
        const ssize_t got = ::copy_file_range(from, &src, fd_, nullptr, n - done, 0);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0 && done == 0 && (errno == EXDEV || errno == ENOSYS || errno == EOPNOTSUPP || errno == EINVAL)) break;
        if (got < 0) return error_ = errno, false;
        if (got == 0) break;  // the original is shorter than it was
        done += static_cast<size_t>(got);
    }
    return true;
}

bool NewFile::write(std::initializer_list<std::string_view> pieces, int from, off_t at, std::string_view fromBytes) {
    for (const std::string_view p : pieces)
        if (!writeAll(fd_, p)) return error_ = errno, false;
    // The rest inside the kernel, as cp copies: no pass of it through our memory. Where the
    // file systems cannot, the bytes read are written instead.
    size_t done = 0;
    if (!copyInKernel(from, at, fromBytes.size(), done)) return false;
    if (done < fromBytes.size() && !writeAll(fd_, fromBytes.substr(done))) return error_ = errno, false;
    // The disk starts on it now, while the next photo is read: the flush of the batch then
    // waits for what is left rather than for all of it.
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    return true;
}

bool NewFile::write(std::initializer_list<std::string_view> pieces, int from, off_t at, size_t n, std::string& buffer) {
    for (const std::string_view p : pieces)
        if (!writeAll(fd_, p)) return error_ = errno, false;
    size_t done = 0;
    if (!copyInKernel(from, at, n, done)) return false;
    // Where the kernel cannot, read and written a piece at a time.
    if (done < n && !readInPieces(from, at + static_cast<off_t>(done), n - done, buffer, [&](std::string_view p) { return writeAll(fd_, p); }))
        return error_ = errno, false;
    ::sync_file_range(fd_, 0, 0, SYNC_FILE_RANGE_WRITE);
    return true;
}

bool NewFile::readBack(std::string& buffer, const std::function<bool(std::string_view)>& piece) {
    if (!readInPieces(fd_, 0, SIZE_MAX, buffer, piece)) return error_ = errno, false;
    return true;
}

void NewFile::dropReadBack() {
    if (map_) ::munmap(map_, mapSize_), map_ = nullptr;
}

bool NewFile::flush() {
    if (::fsync(fd_) != 0) return error_ = errno, false;
    return true;
}

bool flushFileSystem(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::syncfs(fd) == 0;
    ::close(fd);
    return ok;
}

bool NewFile::readBack(std::string_view& out) {
    if (map_) ::munmap(map_, mapSize_), map_ = nullptr;
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return error_ = errno, false;
    mapSize_ = static_cast<size_t>(st.st_size);
    if (mapSize_ == 0) return out = {}, true;
    void* m = ::mmap(nullptr, mapSize_, PROT_READ, MAP_SHARED | MAP_POPULATE, fd_, 0);
    if (m == MAP_FAILED) return error_ = errno, false;
    map_ = m;
    out = std::string_view(static_cast<const char*>(m), mapSize_);
    return true;
}

bool NewFile::publish(const std::string& name, bool replace) {
    if (tempPath_.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(fd_);
        if (!replace) {
            if (::linkat(AT_FDCWD, self.c_str(), dirFd_, name.c_str(), AT_SYMLINK_FOLLOW) != 0) return error_ = errno, false;
            published_ = true;
            return true;
        }
        // Over an existing name: a name of our own first, then the rename, which is atomic.
        tempPath_ = hiddenName();
        if (::linkat(AT_FDCWD, self.c_str(), dirFd_, tempPath_.c_str(), AT_SYMLINK_FOLLOW) != 0) {
            error_ = errno;
            tempPath_.clear();
            return false;
        }
    }
    const int r = replace ? ::renameat(dirFd_, tempPath_.c_str(), dirFd_, name.c_str())
                          : ::renameat2(dirFd_, tempPath_.c_str(), dirFd_, name.c_str(), RENAME_NOREPLACE);
    if (r != 0) return error_ = errno, false;
    published_ = true;
    return true;
}

void removeStaleTemporaries(const std::string& folder) {
    DIR* d = ::opendir(folder.c_str());
    if (!d) return;
    const std::string_view prefix = ".morvane-geotag.";
    while (const dirent* e = ::readdir(d)) {
        const std::string_view name = e->d_name;
        if (!name.starts_with(prefix) || !name.ends_with(".tmp")) continue;
        const std::string_view rest = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        const size_t dot = rest.find('.');
        if (dot == std::string_view::npos || dot == 0 || dot + 1 == rest.size() ||
            rest.substr(0, dot).find_first_not_of("0123456789") != std::string_view::npos ||
            rest.substr(dot + 1).find_first_not_of("0123456789") != std::string_view::npos || dot > 9)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(std::string(rest.substr(0, dot))));
        struct stat st {};
        if (::fstatat(::dirfd(d), e->d_name, &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
            continue;
        if (pid == ::getpid() || ::kill(pid, 0) == 0 || errno != ESRCH) continue;
        ::unlinkat(::dirfd(d), e->d_name, 0);
    }
    ::closedir(d);
}

bool syncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

}  // namespace morvane::geotag
