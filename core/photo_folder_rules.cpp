#include "core/photo_folder_rules.h"

#include "core/error_texts.h"
#include "core/failures.h"
#include "core/platform/native_path.h"

namespace morvane {

void requireListed(const DirListing& listing, const std::string& nativeFolder) {
    if (listing.error() == 0) return;
    std::string shown = nativeFolder;
    if (shown.size() > 1 && shown.ends_with('/')) shown.pop_back();
    throw EFolderListError(shown.empty() ? std::string(".") : shown);
}

void refuseLineBreakNames(const std::vector<std::string>& nativeNames) {
    std::string named;
    for (const std::string& name : nativeNames) {
        if (name.find_first_of("\r\n") == std::string::npos) continue;
        std::string shown;
        for (const char c : name) shown += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
        named += (named.empty() ? "" : ", ") + pathText(shown);
    }
    if (!named.empty()) throw Failure(std::string(kNamesWithLineBreaks) + named);
}

}  // namespace morvane
