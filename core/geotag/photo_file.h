#pragma once
// The files of the geotagging: a photo read whole, and a new file that gets its name only once
// it is whole, flushed and judged. Where the file system allows, the new file has no name at
// all until then (O_TMPFILE), so that a killed run leaves nothing half-written behind.
#include <sys/types.h>

#include <functional>
#include <string>
#include <string_view>

namespace morvane::geotag {

// The whole file; false with errno set when it cannot be read.
bool readWholeFile(const std::string& nativePath, std::string& out);
// The same from an open file, from where it stands (its start for a file just opened).
bool readWholeFd(int fd, std::string& out);

// The file from offset at, most bytes or to its end, a piece of at most kPieceBytes at a time
// in buffer (reused), each handed to piece while it is still in the cache; false with errno
// set when a read fails or piece returns false (which sets errno).
inline constexpr size_t kPieceBytes = 256 * 1024;
bool readInPieces(int fd, off_t at, size_t most, std::string& buffer, const std::function<bool(std::string_view)>& piece);

// Enough of a photo to hold everything up to its first scan (the dry runs need no more).
bool readPhotoHead(const std::string& nativePath, std::string& out);

// A file being written in folder (it reads back the file's own bytes, buffer reused). Every call returns false with errno set on failure; the
// destructor removes whatever was made unless publish succeeded.
class NewFile {
public:
    NewFile(const std::string& folder, mode_t mode);
    ~NewFile();
    NewFile(const NewFile&) = delete;
    NewFile& operator=(const NewFile&) = delete;

    bool ok() const { return fd_ >= 0; }
    int error() const { return error_; }
    // The pieces one after the other; not yet flushed (flushFileSystem or fsync does that).
    bool write(std::initializer_list<std::string_view> pieces);
    // The pieces, then fromBytes: the bytes just read from the open file from at offset at,
    // copied inside the kernel where it can (the read-back must still judge them).
    bool write(std::initializer_list<std::string_view> pieces, int from, off_t at, std::string_view fromBytes);
    // The pieces, then n bytes of from from offset at, inside the kernel where it can (else
    // read and written through buffer): those bytes need not be in memory at all.
    bool write(std::initializer_list<std::string_view> pieces, int from, off_t at, size_t n, std::string& buffer);
    bool flush();  // fsync of this file alone
    // The file's bytes as the file system now gives them back, mapped (no copy: nobody else
    // can reach an unnamed file to cut it short); valid until the next call or the end.
    bool readBack(std::string_view& out);
    // The same bytes a piece at a time through buffer (no mapping: nothing for the kernel
    // to unmap on every core the process runs on).
    bool readBack(std::string& buffer, const std::function<bool(std::string_view)>& piece);
    void dropReadBack();  // once judged: a batch of copies then holds no mappings
    int fd() const { return fd_; }
    // Gives the file name in the folder. replace: over what stands there (rename);
    // otherwise fails with EEXIST when the name is taken. The folder is not flushed.
    bool publish(const std::string& name, bool replace);

private:
    bool copyInKernel(int from, off_t at, size_t n, size_t& done);
    std::string folder_;
    std::string tempPath_;  // set when the file had to be made with a name
    int fd_ = -1;
    int dirFd_ = -1;
    int error_ = 0;
    bool published_ = false;
    void* map_ = nullptr;
    size_t mapSize_ = 0;
};

// Removes the hidden files that a killed run of ours left in folder: a copy given its name over
// an existing one passes through a hidden name for the moment between two calls. Only files
// of exactly that form, owned by this user, whose process is gone.
void removeStaleTemporaries(const std::string& folder);

// Everything written on the folder's file system reaches the disk (syncfs): one flush for
// many new files costs what one fsync of each would cost once.
bool flushFileSystem(const std::string& folder);

// The folder's entries reach the disk.
bool syncFolder(const std::string& folder);

}  // namespace morvane::geotag
