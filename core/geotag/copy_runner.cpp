#include "core/geotag/copy_runner.h"

#include <fcntl.h>
#include <limits.h>
#include <unistd.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <utility>

#include "core/output_inputs.h"
#include "core/failures.h"
#include "core/geotag/photo_file.h"
#include "core/geotag/tagged_version.h"
#include "core/platform/native_path.h"

namespace morvane::geotag {
namespace {

std::string joined(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

// Every file the run reads: a copy may never take one's place, by whatever path (the one rule
// for every output, core/output_inputs.h).
RunInputs inputsOf(const CopyPlace& place) {
    RunInputs in;
    in.photoFolder = place.photoFolder;
    in.others = place.inputs;
    return in;
}

// The decision that needs no writing: nullopt when the copy may be written (replacing
// says whether over an existing file), else why not.
struct NameCheck {
    std::string reason;
    bool replacing = false;
};

NameCheck checkName(const std::string& target, const RunInputs& inputs, bool force) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) != 0) return {};
    if (S_ISLNK(st.st_mode)) return {"the name in the folder of copies is a symbolic link: refused", false};
    if (outputClash(target, inputs)) return {"the name in the folder of copies is one of the run's inputs: refused", false};
    if (!S_ISREG(st.st_mode)) return {"the name in the folder of copies is not a file", false};
    if (!force) return {"a copy of that name is already in the folder", false};
    return {"", true};
}

bool diskFull(int e) { return e == ENOSPC || e == EDQUOT || e == EFBIG || e == EROFS; }

// The copies being written: each read, tagged, written unnamed, read back and judged; then,
// a batch at a time, one flush of the file system for all of them, their names, and one
// flush of the folder. A name is only ever given to a whole, judged, flushed copy, and the
// flush of a batch costs what one fsync would (a fsync each made the copies 6 times slower
// than cp -r and sync).
class CopyWriter {
public:
    CopyWriter(const std::string& folder, const CopyOptions& options, std::string& stopped)
        : folder_(folder), options_(options), stopped_(stopped) {}
    ~CopyWriter() { commit(); }

    void add(const std::string& original, PhotoOutcome& out, bool replacing) {
        // Open while its copy is written: the image data after the segment is copied from it.
        const struct Open {
            int fd;
            ~Open() { if (fd >= 0) ::close(fd); }
        } original_{::open(original.c_str(), O_RDONLY | O_CLOEXEC)};
        if (original_.fd < 0) return void(out.reason = std::string("cannot be read: ") + std::strerror(errno));
        TaggedVersion copy = writeTaggedVersion(original_.fd, out.position, options_.overwriteGps, folder_, 0777, file_);
        switch (copy.step) {
        case TaggedVersion::Step::Unreadable: return void(out.reason = "cannot be read: " + copy.why);
        case TaggedVersion::Step::Skipped: return void(out.reason = copy.why);
        case TaggedVersion::Step::Unwritten: return failed(out, copy.error);
        case TaggedVersion::Step::Misread: return void(out.reason = "the copy did not read back as written (" + copy.why + "); removed");
        case TaggedVersion::Step::Judged: break;
        }
        pendingBytes_ += copy.back.size();
        copy.file->dropReadBack();
        pending_.push_back({std::move(copy.file), &out, replacing});
        if (pending_.size() >= 64 || pendingBytes_ >= (256u << 20)) commit();
    }

    void commit() {
        if (pending_.empty()) return;
        const bool flushed = flushFileSystem(folder_);
        const int flushError = errno;
        for (Pending& p : pending_) {
            if (!flushed) {
                failed(*p.out, flushError);
            } else if (!p.file->publish(p.out->name, p.replacing)) {
                p.out->reason = p.file->error() == EEXIST ? "a copy of that name appeared in the folder meanwhile"
                                                          : std::string("the copy could not be named: ") + std::strerror(p.file->error());
            } else {
                p.out->written = true;
            }
        }
        pending_.clear();
        pendingBytes_ = 0;
        syncFolder(folder_);
    }

private:
    struct Pending {
        std::unique_ptr<NewFile> file;
        PhotoOutcome* out;
        bool replacing;
    };

    void failed(PhotoOutcome& out, int error) {
        out.reason = std::string("the copy could not be written: ") + std::strerror(error);
        if (diskFull(error)) stopped_ = std::string("the folder of copies cannot take more: ") + std::strerror(error);
    }

    const std::string& folder_;
    const CopyOptions& options_;
    std::string& stopped_;
    std::string file_;  // reused from photo to photo
    std::vector<Pending> pending_;
    size_t pendingBytes_ = 0;
};

CopyRun run(const std::vector<PhotoPosition>& photos, const CopyPlace& place, const CopyOptions& options,
            const CopyProgress* progress) {
    const RunInputs inputs = inputsOf(place);
    CopyRun r;
    r.photos.reserve(photos.size());  // the writer keeps pointers to the outcomes
    std::optional<CopyWriter> writer;
    if (progress) writer.emplace(place.targetFolder, options, r.stopped);
    int done = 0;
    for (const PhotoPosition& p : photos) {
        PhotoOutcome& out = r.photos.emplace_back(PhotoOutcome{p.name, p.position, false, ""});
        if (progress && progress->cancel && progress->cancel->load()) {
            r.cancelled = true;
            out.reason = "not written: cancelled";
            continue;
        }
        if (!r.stopped.empty()) {
            out.reason = "not written: the run stopped";
            continue;
        }
        const std::string original = joined(place.photoFolder, p.name);
        const NameCheck name = checkName(joined(place.targetFolder, p.name), inputs, options.force);
        if (!name.reason.empty()) {
            out.reason = name.reason;
        } else if (writer) {
            writer->add(original, out, name.replacing);
        } else {
            std::string head, why;
            const std::optional<std::vector<TiffEntry>> gps = gpsEntries(p.position, &why);
            if (!readPhotoHead(original, head)) out.reason = std::string("cannot be read: ") + std::strerror(errno);
            else if (!gps || !tagPhoto(head, *gps, options.overwriteGps, &why)) out.reason = why;
            else out.written = true;
        }
        // A cancel between photos names the copies already judged before it stops.
        if (writer && progress->cancel && progress->cancel->load()) writer->commit();
        if (progress && progress->onPhoto) progress->onPhoto(++done, static_cast<int>(photos.size()));
    }
    if (writer) writer->commit();
    return r;
}

}  // namespace

int CopyRun::written() const {
    int n = 0;
    for (const PhotoOutcome& p : photos) n += p.written ? 1 : 0;
    return n;
}

void checkTargetFolder(const CopyPlace& place) {
    if (place.targetFolder.empty()) throw Failure("No folder given for the copies");
    struct stat photos {};
    if (::stat(place.photoFolder.c_str(), &photos) != 0) throw Failure("Cannot read the photo folder " + pathText(place.photoFolder));
    // The deepest part of the path that exists, then every folder above it.
    std::filesystem::path p = std::filesystem::absolute(place.targetFolder);
    struct stat st {};
    if (::stat(p.c_str(), &st) == 0 && !S_ISDIR(st.st_mode))
        throw Failure("The folder for the copies is a file: " + pathText(place.targetFolder));
    while (::stat(p.c_str(), &st) != 0 && p.has_parent_path() && p.parent_path() != p) p = p.parent_path();
    char resolved[PATH_MAX];
    if (!::realpath(p.c_str(), resolved)) throw Failure("Cannot read the folder for the copies " + pathText(place.targetFolder));
    for (std::filesystem::path q = resolved;; q = q.parent_path()) {
        if (::stat(q.c_str(), &st) == 0 && st.st_dev == photos.st_dev && st.st_ino == photos.st_ino)
            throw Failure("The folder for the copies may be neither the photo folder nor inside it: " + pathText(place.targetFolder));
        if (!q.has_parent_path() || q.parent_path() == q) break;
    }
}

CopyRun planCopies(const std::vector<PhotoPosition>& photos, const CopyPlace& place, const CopyOptions& options) {
    checkTargetFolder(place);
    return run(photos, place, options, nullptr);
}

CopyRun writeCopies(const std::vector<PhotoPosition>& photos, const CopyPlace& place, const CopyOptions& options,
                    const CopyProgress& progress) {
    checkTargetFolder(place);
    std::error_code ec;
    std::filesystem::create_directories(place.targetFolder, ec);
    struct stat st {};
    if (::stat(place.targetFolder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw Failure("Cannot create the folder for the copies " + pathText(place.targetFolder));
    removeStaleTemporaries(place.targetFolder);
    CopyRun r = run(photos, place, options, &progress);
    syncFolder(place.targetFolder);
    return r;
}

}  // namespace morvane::geotag
