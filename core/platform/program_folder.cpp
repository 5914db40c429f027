/*
 * Reads a symbolic link into a fixed buffer and returns its target; a failed read, a target that
 * fills the buffer or a relative one throws.
 */
#include "core/platform/program_folder.h"

#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "core/failures.h"

namespace morvane {

std::string programFilePath(const std::string& selfLink) {
    std::string buf(PATH_MAX, '\0');
    const ssize_t n = ::readlink(selfLink.c_str(), buf.data(), buf.size());
    if (n < 0) throw EProgramFolderError(selfLink + ": " + std::strerror(errno));
    // readlink cuts a longer path to the buffer without saying so.
    if (static_cast<size_t>(n) >= buf.size())
        throw EProgramFolderError(selfLink + ": the path is longer than " + std::to_string(PATH_MAX) + " bytes");
    // readlink adds no terminating null, so its count alone gives the length.
    buf.resize(static_cast<size_t>(n));
    // An empty target is refused here too.
    if (!buf.starts_with('/')) throw EProgramFolderError(selfLink + ": no full path (" + buf + ")");
    return buf;
}

}  // namespace morvane
