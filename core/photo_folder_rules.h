#pragma once
// What the commands that put photo names into lines (加照片, 核对 and its pairing and
// exports) ask of the photo folder: that it can be listed (a missing or unreadable folder is
// no empty one), and that no photo name holds a line break, which would split its line.
#include <string>
#include <vector>

#include "core/platform/dir_listing.h"

namespace morvane {

// Throws EFolderListError naming the folder when the listing failed.
void requireListed(const DirListing& listing, const std::string& nativeFolder);

// The same before any listing is made: the folder is read to its end, no entry looked at.
void requireListable(const std::string& nativeFolder);

// Throws a Failure naming the photos whose names hold CR or LF (shown as "\r", "\n").
void refuseLineBreakNames(const std::vector<std::string>& nativeNames);

}  // namespace morvane
