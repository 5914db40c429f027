#include "core/paths.h"

namespace morvane {
namespace {

// Position just after the last separator, 0 when there is none. "/" (0x2F) is below every
// trail byte (0x40 and up), so it is never the second byte of a character, not even after a
// lead byte that forms no character: the last "/" byte is the last separator.
size_t afterLastSeparator(std::string_view path) {
    const size_t at = path.rfind('/');
    return at == std::string_view::npos ? 0 : at + 1;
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
