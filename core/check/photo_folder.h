#pragma once
// The photos of a folder for the flight check: the "*.jpg" entries (any letter case) that
// are not folders, by their exact native names, in the order of the photo pairing's listing.
#include <string>
#include <vector>

namespace morvane::check {

// Throws EFolderListError for a folder that cannot be listed, and a Failure naming the
// photos whose names hold a line break.
std::vector<std::string> listPhotos(const std::string& nativeFolder);

}  // namespace morvane::check
