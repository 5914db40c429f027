/*
 * Keeps folder listings by pattern and folder reads by native path in two process-wide maps. Live
 * scopes are counted, so they may nest or overlap across threads. One mutex guards the count and
 * both maps, and results are copied out under it.
 */
#include "core/platform/listing_reuse.h"

#include <map>
#include <mutex>

namespace morvane {
namespace {

std::mutex gMutex;
int gScopes = 0;
std::map<std::string, listing_reuse::Listed> gListed;
std::map<std::string, FolderRead> gFolders;

}  // namespace

ListingReuse::ListingReuse() {
    std::lock_guard lock(gMutex);
    ++gScopes;
}

ListingReuse::~ListingReuse() {
    std::lock_guard lock(gMutex);
    // Only the last scope to end clears the maps: with two alive, the first to go leaves 1.
    if (--gScopes == 0) {
        gListed.clear();
        gFolders.clear();
    }
}

namespace listing_reuse {

bool find(const std::string& pattern, Listed& out) {
    std::lock_guard lock(gMutex);
    const auto it = gListed.find(pattern);
    if (it == gListed.end()) return false;
    out = it->second;
    return true;
}

void keep(const std::string& pattern, const std::vector<DirEntry>& entries, int error) {
    std::lock_guard lock(gMutex);
    // An entry kept without a scope would wait, outdated, for the next one.
    if (gScopes > 0) gListed[pattern] = Listed{entries, error};
}

bool findFolder(const std::string& folder, FolderRead& out) {
    std::lock_guard lock(gMutex);
    const auto it = gFolders.find(folder);
    if (it == gFolders.end()) return false;
    out = it->second;
    return true;
}

void keepFolder(const std::string& folder, const FolderRead& read) {
    std::lock_guard lock(gMutex);
    if (gScopes > 0) gFolders[folder] = read;
}

}  // namespace listing_reuse
}  // namespace morvane
