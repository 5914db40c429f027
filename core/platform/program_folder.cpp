#include "core/platform/program_folder.h"

#include <unistd.h>

#include <climits>
#include <string>

#include "core/platform/codec.h"

namespace morvane {

std::string programFilePath() {
    std::string buf(PATH_MAX, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
    if (n <= 0) return {};
    buf.resize(static_cast<size_t>(n));
    return utf8ToCp936(buf);
}

}  // namespace morvane
