#pragma once
// Tagged copies of the matched photos in a folder of their own. The originals are only read.
// Each copy is written unnamed in the folder, read back and judged (the position through the
// flight check's EXIF reader, the bytes outside the segment against the original's), flushed,
// and only then given its name; the folder is flushed after each. A copy that fails is never
// named. Plain reentrant functions: the window runs them on its worker thread.
#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "core/geotag/matched_positions.h"

namespace morvane::geotag {

struct CopyOptions {
    bool overwriteGps = false;  // a photo's existing GPS tags are replaced (else it is skipped)
    bool force = false;         // a copy already in the folder is replaced (else it is skipped)
};

struct PhotoOutcome {
    std::string name;
    GpsPosition position;
    bool written = false;  // in a dry run: would be written
    std::string reason;    // why not, UTF-8
};

struct CopyRun {
    std::vector<PhotoOutcome> photos;  // the matched photos, in order
    bool cancelled = false;            // stopped between two photos; the rest are not written
    std::string stopped;               // why the run stopped early (a full disk), UTF-8
    int written() const;
};

struct CopyProgress {
    std::function<void(int done, int total)> onPhoto;
    const std::atomic<bool>* cancel = nullptr;
};

// Where the run's copies go and what it must never write over.
struct CopyPlace {
    std::string photoFolder;          // native, as the report holds it
    std::string targetFolder;         // native; need not exist yet
    std::vector<std::string> inputs;  // the log and any other file the run reads (native paths)
};

// The Failure for a folder that cannot take the copies (the photo folder or inside it, a
// file), or nothing.
void checkTargetFolder(const CopyPlace& place);

// What writeCopies would do, from each photo's head and the folder as it is; creates nothing.
CopyRun planCopies(const std::vector<PhotoPosition>& photos, const CopyPlace& place, const CopyOptions& options);

// Creates the folder when missing (a Failure when it cannot), then writes the copies.
CopyRun writeCopies(const std::vector<PhotoPosition>& photos, const CopyPlace& place, const CopyOptions& options,
                    const CopyProgress& progress = {});

}  // namespace morvane::geotag
