#include "core/check/photo_folder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "core/photo_folder_rules.h"
#include "core/platform/dir_listing.h"

namespace morvane::check {

PhotoListing listPhotos(const std::string& nativeFolder) {
    PhotoListing out;
    const std::string folder = nativeFolder.empty() || nativeFolder.ends_with('/') ? nativeFolder : nativeFolder + "/";
    std::vector<std::string> names;
    // The pairing's own listing and order, so both meet the photos alike; "*.jpg" does not
    // list "*.jpeg", which the exports take too.
    for (const char* mask : {"*.jpg", "*.jpeg"}) {
        DirListing listing(folder + mask);
        requireListed(listing, folder);
        for (; listing.hasEntry(); listing.next()) names.push_back(listing.entry().name);
    }
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return listingOrderLess(a, b); });
    for (std::string& name : names) {
        // stat, never open: opening a FIFO would wait for a writer for ever.
        std::error_code ec;
        const auto status = std::filesystem::status(folder.empty() ? name : folder + name, ec);
        (!ec && std::filesystem::is_regular_file(status) ? out.photos : out.notFiles).push_back(std::move(name));
    }
    refuseLineBreakNames(out.photos);
    return out;
}

}  // namespace morvane::check
