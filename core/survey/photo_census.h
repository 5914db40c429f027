#pragma once
// The photos beside the log: the "*.jpg" entries of a folder, in listing order.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/platform/dir_listing.h"

namespace morvane {

inline const std::string kPhotoMask = "*.jpg";

// An entry that can stand for a photo: not "." or "..", and not a folder with no other
// attribute. The census and the pairing take the same entries.
inline bool isAcceptedPhoto(const DirEntry& e) {
    return e.name != "." && e.name != ".." && e.attributes != faDirectory;
}

struct PhotoCensus {
    std::string firstPhotoName;  // the first accepted entry, empty if none
    int32_t count = 0;           // every matching entry, accepted or not
};

PhotoCensus takePhotoCensus(std::string_view logDir);

// The photos of logDir (native names, in listing order) that the code page cannot name: the
// POS text holds "?" for their characters, so their lines name no file.
std::vector<std::string> photoNamesOutsideCodePage(std::string_view logDir);

}  // namespace morvane
