#include "core/check/photo_folder.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "core/photo_census.h"
#include "core/platform/dir_listing.h"

namespace morvane::check {

std::vector<std::string> listPhotos(const std::string& nativeFolder) {
    std::vector<std::string> names;
    const std::string folder = nativeFolder.empty() ? std::string("./") : nativeFolder.ends_with('/') ? nativeFolder : nativeFolder + "/";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return names;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == ".." || !wildcardMatch(kPhotoMask, name)) continue;
        struct stat st {};
        // Links are followed, as the listing does; a folder named *.jpg is no photo.
        if (::stat((folder + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) continue;
        names.push_back(name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) { return listingOrderLess(a, b); });
    return names;
}

}  // namespace morvane::check
