/*
 * Lists a folder's matching entries in a fixed order, whatever order readdir gives. A DirListing
 * first asks listing_reuse for a result under the same pattern; failing that, it splits the
 * pattern into folder and suffix, filters what readFolder returns, looks up attributes and sorts.
 * readFolder asks listing_reuse too, by folder, so different patterns can share one read. Errors
 * travel as errno values beside the entries, not as exceptions.
 */
#include "core/platform/dir_listing.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "core/paths.h"
#include "core/platform/listing_reuse.h"
#include "core/platform/native_path.h"

namespace morvane {
namespace {

unsigned char foldUpper(unsigned char c) { return c >= 'a' && c <= 'z' ? static_cast<unsigned char>(c - 32) : c; }

// A dot folder that its owner cannot write gives 16 + 1 + 2 = 19. An entry that neither stat nor
// lstat can read, such as one deleted since the listing, counts as a plain file, 32.
uint32_t attributesOf(const std::string& nativeFolder, const char* nativeName) {
    const std::string full = (nativeFolder.empty() ? std::string("./") : nativeFolder) + nativeName;
    struct stat st {};
    // Links are followed; a dangling one is described by the link itself.
    if (::stat(full.c_str(), &st) != 0 && ::lstat(full.c_str(), &st) != 0) return faArchive;
    uint32_t a = S_ISDIR(st.st_mode) ? faDirectory : faArchive;
    if ((st.st_mode & S_IWUSR) == 0) a |= faReadOnly;
    if (nativeName[0] == '.') a |= faHidden;
    return a;
}

}  // namespace

// "a.jpg" comes before "B.jpg", although the byte "a" (0x61) is above "B" (0x42).
bool listingOrderLess(std::string_view a, std::string_view b) {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        const unsigned char x = foldUpper(static_cast<unsigned char>(a[i]));
        const unsigned char y = foldUpper(static_cast<unsigned char>(b[i]));
        if (x != y) return x < y;
    }
    if (a.size() != b.size()) return a.size() < b.size();
    // Only names equal when folded get here; their exact bytes keep different names from comparing
    // as equal.
    return a < b;
}

bool endsWithFolded(std::string_view name, std::string_view suffix) {
    if (name.size() < suffix.size()) return false;
    const std::string_view tail = name.substr(name.size() - suffix.size());
    return std::equal(tail.begin(), tail.end(), suffix.begin(), [](char x, char y) {
        return foldUpper(static_cast<unsigned char>(x)) == foldUpper(static_cast<unsigned char>(y));
    });
}

FolderRead readFolder(const std::string& nativeFolder) {
    FolderRead read;
    if (listing_reuse::findFolder(nativeFolder, read)) return read;
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(nativeFolder.empty() ? "." : nativeFolder.c_str()), ::closedir);
    if (!dir) {
        read.error = errno;
    } else {
        // An error of the listing after some entries ends it with what it has.
        for (;;) {
            errno = 0;
            const dirent* e = ::readdir(dir.get());
            if (e == nullptr) {
                read.error = errno;
                break;
            }
            read.entries.push_back({e->d_name, static_cast<uint64_t>(e->d_ino), e->d_type});
        }
    }
    listing_reuse::keepFolder(nativeFolder, read);
    return read;
}

DirListing::DirListing(std::string_view pattern) {
    const std::string key(pattern);
    if (listing_reuse::Listed listed; listing_reuse::find(key, listed)) {
        entries_ = std::move(listed.entries);
        error_ = listed.error;
        return;
    }
    const std::string folder = extractFilePath(pattern);
    std::string_view suffix = pattern.substr(folder.size());
    if (suffix.starts_with('*')) suffix.remove_prefix(1);
    const FolderRead read = readFolder(folder);
    error_ = read.error;
    // The order is the one the code page names have always had; the code page form is the
    // sort key, kept beside each entry while sorting.
    std::vector<std::pair<std::string, DirEntry>> found;
    for (const FolderEntry& e : read.entries) {
        // Tested before attributesOf, so that names that do not match cost no stat call.
        if (!endsWithFolded(e.name, suffix)) continue;
        found.push_back({pathText(e.name), {e.name, attributesOf(folder, e.name.c_str())}});
    }
    std::sort(found.begin(), found.end(), [](const auto& x, const auto& y) {
        if (x.first != y.first) return listingOrderLess(x.first, y.first);
        // std::sort is not stable, so without this tie-break names with equal forms could change
        // places between runs.
        return x.second.name < y.second.name;
    });
    entries_.reserve(found.size());
    for (auto& f : found) entries_.push_back(std::move(f.second));
    listing_reuse::keep(key, entries_, error_);
}

}  // namespace morvane
