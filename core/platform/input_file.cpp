#include "core/platform/input_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "core/failures.h"
#include "core/error_texts.h"
#include "core/platform/error_codes.h"
#include "core/platform/native_path.h"

namespace morvane {

InputFile::InputFile(const std::string& nativePath) {
    // O_NONBLOCK only for the open itself: a FIFO chosen as the log would otherwise wait
    // for a writer for ever. Reads block as usual afterwards (a FIFO without a writer reads
    // as an empty log).
    fd_ = ::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) {
        // A socket opens as "no such device" (I/O error 6): say what it is.
        struct stat st {};
        if (errno == ENXIO && ::stat(nativePath.c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) {
            Failure f{std::string(kIsASocket)};
            f.setFile(pathText(nativePath));
            throw f;
        }
        throw EInOutError(windowsErrorCode(errno));
    }
    struct stat st {};
    if (::fstat(fd_, &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            ::close(fd_);
            fd_ = -1;
            throw EInOutError(windowsErrorCode(EISDIR));
        }
        if (S_ISREG(st.st_mode) && st.st_size > 0) size_ = static_cast<size_t>(st.st_size);
        regular_ = S_ISREG(st.st_mode);
    }
    if (const int flags = ::fcntl(fd_, F_GETFL); flags >= 0) ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK);
    ::posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
}

InputFile::~InputFile() {
    if (fd_ >= 0) ::close(fd_);
}

size_t InputFile::read(char* buf, size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd_, buf, size);
        if (n >= 0) return static_cast<size_t>(n);
        if (errno != EINTR) throw EInOutError(windowsErrorCode(errno));
    }
}

size_t InputFile::readAt(int64_t offset, char* buf, size_t size) {
    for (;;) {
        const ssize_t n = ::pread(fd_, buf, size, static_cast<off_t>(offset));
        if (n >= 0) return static_cast<size_t>(n);
        if (errno != EINTR) throw EInOutError(windowsErrorCode(errno));
    }
}

size_t ByteSource::readAt(int64_t, char*, size_t) { throw EInOutError(windowsErrorCode(ESPIPE)); }

}  // namespace morvane
