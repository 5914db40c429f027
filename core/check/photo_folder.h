#pragma once
// The photos of a folder for the flight check: the "*.jpg" entries (any letter case) that
// are not folders, by their exact native names, in the order of the photo pairing's listing.
#include <string>
#include <vector>

namespace morvane::check {

std::vector<std::string> listPhotos(const std::string& nativeFolder);

}  // namespace morvane::check
