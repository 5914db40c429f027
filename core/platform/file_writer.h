#pragma once
// Replacing a file whole: write a temporary file in the same folder, flush it, rename it
// over the old one, so that a failure leaves the old file as it was.
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/temporary_files.h"

namespace morvane {

enum class WriteFailure { None, Create, Write };

// What may stand where the file is saved. A symbolic link is followed in both cases (the
// file it points to is replaced or created; the link stays a link); only a regular file or
// a missing one is replaced by rename.
enum class SaveTarget {
    Fixed,   // the settings file and P_Morvane.txt: anything else is refused
    Chosen,  // an output the user names: a FIFO or a character device is also written where
             // it stands (opened for writing only, never created, renamed over or removed)
};

// Writes bytes as the new content of the file at nativePath. Returns which step failed:
// Create when no file could be made there (or what stands there is refused), Write when the
// data did not reach the disk. Where no temporary file can be made beside the target (a
// folder the user cannot write, no inode, a quota), the save fails and the old file stays as
// it was. The temporary file is unnamed where the file system allows (O_TMPFILE), so that a
// process killed in the middle leaves nothing; a named one is removed on SIGINT, SIGTERM and
// SIGHUP.
WriteFailure replaceFile(const std::string& nativePath, std::string_view bytes, SaveTarget target = SaveTarget::Fixed);

// replaceFile written piece by piece, for a content too large to hold: the same rules, the
// same temporary file. A regular file is replaced only by commit(); the stream's end
// without it leaves the old file as it was. A FIFO or a device is written as the pieces
// come, and what was written stays.
class FileReplacement {
public:
    FileReplacement(const std::string& nativePath, SaveTarget target);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // The first step that failed so far (Create from the start when nothing could be made).
    WriteFailure failure() const { return failure_; }
    // Appends bytes; once a step has failed, does nothing.
    void write(std::string_view bytes);
    // Puts the content in place; returns the first step that failed.
    WriteFailure commit();

private:
    void discard();

    WriteFailure failure_ = WriteFailure::None;
    int fd_ = -1;
    bool inPlace_ = false;
    bool unnamed_ = false;
    std::string nativePath_, folder_, name_, tempPath_;
    std::optional<TemporaryGuard> guard_;
};

// Whether what stands at nativePath, links followed, may be read as a settings file: a
// regular file or nothing. A FIFO or a device must never be read or written as one.
bool isFileOrMissing(const std::string& nativePath);

// replaceFile of a fixed target, its failure thrown as the user sees it: EFCreateError for
// the path, or EWriteError.
void saveFile(const std::string& nativePath, std::string_view bytes);

}  // namespace morvane
