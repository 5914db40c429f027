#pragma once
// A photo's tagged version written unnamed in a folder and judged: the steps that the copies
// and the tagging in place share for every photo. The photo is read whole (the judgement
// compares every byte), tagged in memory, written (the bytes after its EXIF segment copied
// inside the kernel from the open photo), read back and judged. Naming it is the caller's.
#include <sys/stat.h>

#include <memory>
#include <string>
#include <string_view>

#include "core/geotag/gps_values.h"
#include "core/geotag/photo_file.h"
#include "core/geotag/tagged_photo.h"

namespace morvane::geotag {

struct TaggedVersion {
    enum class Step {
        Judged,      // file holds the tagged version, judged good; back is its bytes
        Unreadable,  // the photo could not be read (why: the system's reason)
        Skipped,     // the photo is not to be tagged (why: tagPhoto's reason)
        Unwritten,   // the new file could not be made or written (error, why: the system's reason)
        Misread,     // it did not read back as written (why: what differs)
    };
    Step step = Step::Unreadable;
    std::string why;  // UTF-8
    int error = 0;
    std::unique_ptr<NewFile> file;
    Tagging tagging;
    struct stat photo {};   // the photo's, from the open file
    std::string_view back;  // the new file's bytes, mapped, until file->dropReadBack()
};

// photoFd: the photo, open for reading from its start; bytes: its bytes once read (a buffer
// reused from photo to photo). The new file in folder gets the photo's mode & modeMask.
TaggedVersion writeTaggedVersion(int photoFd, const GpsPosition& position, bool overwriteGps, const std::string& folder,
                                 mode_t modeMask, std::string& bytes);

}  // namespace morvane::geotag
