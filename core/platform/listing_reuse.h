#pragma once
// One listing of a folder per command: while a ListingReuse lives, a DirListing of a pattern
// already listed takes the first listing's entries and error instead of reading the folder
// (and looking up every photo) again. The window keeps no scope: its commands list afresh.
#include <string>
#include <vector>

#include "core/platform/dir_listing.h"

namespace morvane {

class ListingReuse {
public:
    ListingReuse();
    ~ListingReuse();
    ListingReuse(const ListingReuse&) = delete;
    ListingReuse& operator=(const ListingReuse&) = delete;
};

namespace listing_reuse {
struct Listed {
    std::vector<DirEntry> entries;
    int error = 0;
};
// The listing of pattern taken earlier in the live scope, if any.
bool find(const std::string& pattern, Listed& out);
// Keeps a listing for the live scope (nothing when no scope lives).
void keep(const std::string& pattern, const std::vector<DirEntry>& entries, int error);
// The same for a folder's entries as read (readFolder), by the folder's native path.
bool findFolder(const std::string& folder, FolderRead& out);
void keepFolder(const std::string& folder, const FolderRead& read);
}  // namespace listing_reuse

}  // namespace morvane
