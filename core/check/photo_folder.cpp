#include "core/check/photo_folder.h"

#include "core/survey/photo_census.h"
#include "core/platform/dir_listing.h"

namespace morvane::check {

std::vector<std::string> listPhotos(const std::string& nativeFolder) {
    std::vector<std::string> names;
    const std::string folder = nativeFolder.empty() || nativeFolder.ends_with('/') ? nativeFolder : nativeFolder + "/";
    // The pairing's own listing, so both meet the photos in one order; a folder named *.jpg
    // holds no photo time, whatever its attributes.
    for (DirListing listing(folder + kPhotoMask); listing.hasEntry(); listing.next())
        if ((listing.entry().attributes & faDirectory) == 0) names.push_back(listing.entry().name);
    return names;
}

}  // namespace morvane::check
