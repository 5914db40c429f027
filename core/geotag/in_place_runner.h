#pragma once
// The photos tagged where they are, and the undo. Each photo is replaced whole by a judged
// copy in its own folder (written unnamed, read back and compared as the copies are, its
// permissions, owner where allowed and modification time kept, flushed, renamed over the
// photo, the folder flushed), after the journal holds its original EXIF segment. The undo
// puts every segment back, newest run first, each photo replaced the same way.
#include <string>
#include <vector>

#include "core/geotag/copy_runner.h"

namespace morvane::geotag {

// The Failure for a photo folder whose file system does not rename over a file atomically
// after a crash (vfat, exfat, fuseblk), or nothing.
void checkInPlaceFolder(const std::string& photoFolder);
// The rule itself, by statfs's f_type.
bool renamesSafelyAfterCrash(long fileSystemType);

// What writeInPlace would do; writes nothing, not even the journal.
CopyRun planInPlace(const std::vector<PhotoPosition>& photos, const CopyPlace& place, const CopyOptions& options);

// place.targetFolder is ignored: the photos are replaced in place.photoFolder.
CopyRun writeInPlace(const std::vector<PhotoPosition>& photos, const CopyPlace& place, const CopyOptions& options,
                     const CopyProgress& progress = {});

struct UndoOutcome {
    std::string name;
    bool restored = false;
    std::string reason;  // why it was left alone, UTF-8
};

// Every photo of the journal's runs back to its bytes before, newest run first. The journal
// is removed when every photo is restored, else keeps the entries of those left alone.
// Throws the Failure for a missing or damaged journal, touching nothing.
std::vector<UndoOutcome> undoGeotagging(const std::string& photoFolder);

}  // namespace morvane::geotag
