#pragma once
// The photos of a folder for the flight check: the "*.jpg" and "*.jpeg" entries (any letter
// case) that are regular files, by their exact native names, in the order of the photo
// pairing's listing. Anything else with a photo's name (a folder, a FIFO, a device, a socket)
// is passed over without being opened, and named.
#include <string>
#include <vector>

namespace morvane::check {

struct PhotoListing {
    std::vector<std::string> photos;
    std::vector<std::string> notFiles;  // photo names that are no regular file
};

// Throws EFolderListError for a folder that cannot be listed, and a Failure naming the
// photos whose names hold a line break.
PhotoListing listPhotos(const std::string& nativeFolder);

}  // namespace morvane::check
