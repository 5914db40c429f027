/*
 * Walks a folder's listing once, counting each entry that matches kPhotoMask but naming only the
 * first that isAcceptedPhoto takes.
 */
#include "core/photo_census.h"

namespace morvane {

PhotoCensus takePhotoCensus(std::string_view logDir) {
    PhotoCensus census;
    for (DirListing listing(std::string(logDir) + kPhotoMask); listing.hasEntry(); listing.next()) {
        const DirEntry& e = listing.entry();
        if (census.firstPhotoName.empty() && isAcceptedPhoto(e)) census.firstPhotoName = e.name;
        ++census.count;
    }
    return census;
}

}  // namespace morvane
