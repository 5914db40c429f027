/*
 * Walks a folder's "*.jpg" entries, once for the first photo and the count, once for names the
 * code page cannot hold.
 */
#include "core/survey/photo_census.h"

#include "core/platform/native_path.h"

namespace morvane {

PhotoCensus takePhotoCensus(std::string_view logDir) {
    PhotoCensus census;
    for (DirListing listing(std::string(logDir) + kPhotoMask); listing.hasEntry(); listing.next()) {
        const DirEntry& e = listing.entry();
        if (census.firstPhotoName.empty() && isAcceptedPhoto(e)) census.firstPhotoName = e.name;
        // Counted outside the test above: a plain folder "a.jpg" listed before a photo "b.jpg"
        // gives firstPhotoName "b.jpg" but count 2.
        ++census.count;
    }
    return census;
}

std::vector<std::string> photoNamesOutsideCodePage(std::string_view logDir) {
    std::vector<std::string> names;
    for (DirListing listing(std::string(logDir) + kPhotoMask); listing.hasEntry(); listing.next()) {
        const DirEntry& e = listing.entry();
        if (isAcceptedPhoto(e) && !fitsCodePage(e.name)) names.push_back(e.name);
    }
    return names;
}

}  // namespace morvane
