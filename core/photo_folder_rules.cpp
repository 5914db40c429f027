/*
 * Turns an unreadable photo folder, or photo names with line breaks, into exceptions.
 * requireListed judges a listing already made and requireListable opens the folder itself; both
 * end in throwListError, so the folder is named the same way.
 */
#include "core/photo_folder_rules.h"

#include <dirent.h>

#include <cerrno>
#include <memory>

#include "core/error_texts.h"
#include "core/failures.h"
#include "core/platform/native_path.h"

namespace morvane {

namespace {

// The folder named without its trailing "/", as the user gave it.
[[noreturn]] void throwListError(const std::string& nativeFolder) {
    // "/a/" is shown as "/a", "/" stays as it is, and the empty path becomes ".".
    std::string shown = nativeFolder;
    if (shown.size() > 1 && shown.ends_with('/')) shown.pop_back();
    throw EFolderListError(shown.empty() ? std::string(".") : shown);
}

}  // namespace

void requireListed(const DirListing& listing, const std::string& nativeFolder) {
    if (listing.error() != 0) throwListError(nativeFolder);
}

void requireListable(const std::string& nativeFolder) {
    std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(nativeFolder.empty() ? "." : nativeFolder.c_str()), ::closedir);
    int error = dir ? 0 : errno;
    while (dir) {
        // readdir returns null both at the end and on an error; only errno tells them apart, so it
        // is cleared before each call.
        errno = 0;
        if (::readdir(dir.get()) != nullptr) continue;
        error = errno;
        break;
    }
    if (error != 0) throwListError(nativeFolder);
}

void refuseLineBreakNames(const std::vector<std::string>& nativeNames) {
    std::string named;
    for (const std::string& name : nativeNames) {
        if (name.find_first_of("\r\n") == std::string::npos) continue;
        std::string shown;
        for (const char c : name) shown += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
        named += (named.empty() ? "" : ", ") + pathText(shown);
    }
    if (!named.empty())
        throw Failure(shownText(kNamesWithLineBreaksChinese, kNamesWithLineBreaks) + named, std::string(kNamesWithLineBreaks) + named);
}

}  // namespace morvane
