#pragma once
// The photos of a folder, one entry at a time. Linux lists a folder in hash order, which
// would pair photos at random; this listing delivers the matching entries sorted by name
// (the order below), and the census and the pairing both walk it.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

constexpr uint32_t faReadOnly = 1;
constexpr uint32_t faHidden = 2;
constexpr uint32_t faDirectory = 16;
constexpr uint32_t faArchive = 32;

struct DirEntry {
    std::string name;     // native bytes, without the folder
    uint32_t attributes;  // 16 for a folder, 32 otherwise; +1 not writable by the owner, +2 dot name
};

// The listing order: ASCII letters folded to upper case, then byte by byte; names equal
// when folded are ordered by their exact bytes. The listing compares the names' code page
// forms this way, and names whose forms are equal by their native bytes.
bool listingOrderLess(std::string_view a, std::string_view b);

// Whether name ends in suffix, ASCII letters compared without regard to case.
bool endsWithFolded(std::string_view name, std::string_view suffix);

// A folder's entries as its listing gives them, before any look-up: the inode and the kind
// come with each name (DT_LNK, DT_UNKNOWN, ... from <dirent.h>).
struct FolderEntry {
    std::string name;
    uint64_t inode;
    unsigned char kind;
};

struct FolderRead {
    std::vector<FolderEntry> entries;  // in the folder's own order, "." and ".." among them
    int error = 0;                     // as DirListing::error()
};

// Every entry of nativeFolder (with its trailing "/", or empty for the current folder), read
// once per command while a ListingReuse lives: the one reading of a folder, which DirListing
// and the outputs' check of the photos (core/output_inputs.h) share.
FolderRead readFolder(const std::string& nativeFolder);

class DirListing {
public:
    // Reads the whole listing: pattern is a native folder (with its trailing "/", or empty
    // for the current folder) followed by "*" and a suffix, as in "*.jpg": the entries whose
    // names end in the suffix, in any letter case. A folder that does not exist or cannot be
    // read lists nothing, and error() says why.
    explicit DirListing(std::string_view pattern);

    // Every entry, whichever is current.
    const std::vector<DirEntry>& entries() const noexcept { return entries_; }

    // The errno of a folder that could not be opened or read to its end; 0 when it was.
    int error() const noexcept { return error_; }

    // Whether an entry is current.
    bool hasEntry() const noexcept { return pos_ < entries_.size(); }
    const DirEntry& entry() const { return entries_.at(pos_); }
    // The next entry becomes current; once past the last, the listing stays ended.
    void next() noexcept {
        if (pos_ < entries_.size()) ++pos_;
    }

private:
    std::vector<DirEntry> entries_;
    size_t pos_ = 0;
    int error_ = 0;
};

}  // namespace morvane
