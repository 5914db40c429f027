#include "core/paths.h"

#include "core/platform/codec.h"

namespace morvane {
namespace {

// Position just after the last separator, 0 when there is none.
size_t afterLastSeparator(std::string_view path) {
    size_t after = 0;
    for (size_t i = 0; i < path.size();) {
        const auto b = static_cast<unsigned char>(path[i]);
        if (b == '/') after = i + 1;
        i += isLeadByte(b) && i + 1 < path.size() ? 2 : 1;
    }
    return after;
}

}  // namespace

std::string extractFilePath(std::string_view path) { return std::string(path.substr(0, afterLastSeparator(path))); }

std::string extractFileDir(std::string_view path) {
    const size_t after = afterLastSeparator(path);
    if (after == 0) return {};
    return std::string(path.substr(0, after == 1 ? 1 : after - 1));
}

std::string outputFilePath(std::string_view exeDir) { return std::string(exeDir) + "/P_Morvane.txt"; }
std::string settingsFilePath(std::string_view exeDir) { return std::string(exeDir) + "/P_Morvane.ini"; }

}  // namespace morvane
