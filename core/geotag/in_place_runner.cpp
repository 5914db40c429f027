#include "core/geotag/in_place_runner.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <future>
#include <map>
#include <memory>
#include <optional>

#include "core/failures.h"
#include "core/geotag/content_hash.h"
#include "core/geotag/photo_file.h"
#include "core/geotag/photo_journal.h"
#include "core/geotag/photo_workers.h"
#include "core/geotag/tagged_photo.h"
#include "core/geotag/tagged_version.h"
#include "core/platform/native_path.h"

namespace morvane::geotag {
namespace {

constexpr long kVfat = 0x4d44, kExfat = 0x2011BAB0, kFuse = 0x65735546;

std::string joined(const std::string& folder, const std::string& name) {
    return folder.ends_with('/') ? folder + name : folder + "/" + name;
}

bool diskFull(int e) { return e == ENOSPC || e == EDQUOT || e == EFBIG || e == EROFS; }

// Why a photo may not be replaced where it is, or "".
std::string linkProblem(const struct stat& st) {
    if (S_ISLNK(st.st_mode)) return "it is a symbolic link (its target would keep the old bytes or the link be replaced)";
    if (!S_ISREG(st.st_mode)) return "it is not a file";
    if (st.st_nlink > 1) return "it has more than one hard link (its other names would keep the old bytes)";
    return "";
}

// A new version of a photo: written unnamed beside it, judged, then (a batch at a time)
// flushed, renamed over the photo, the folder flushed.
struct Replacement {
    std::unique_ptr<NewFile> file;
    std::string name;
    struct stat before {};
    size_t index = 0;  // whose outcome
};

// Keeps what a photo's new version must carry over from the old one.
void carryOver(NewFile& f, const struct stat& st) {
    ::fchmod(f.fd(), st.st_mode & 07777);
    if (::fchown(f.fd(), st.st_uid, st.st_gid) != 0) {
        // Not allowed to give the file away: it stays ours, as any rewrite by this user would.
    }
    const timespec times[2] = {st.st_atim, st.st_mtim};
    ::futimens(f.fd(), times);
}

// The photo is still what was read: same file, size and modification time.
bool unchanged(const std::string& path, const struct stat& was) {
    struct stat now {};
    return ::lstat(path.c_str(), &now) == 0 && now.st_ino == was.st_ino && now.st_dev == was.st_dev &&
           now.st_size == was.st_size && now.st_mtim.tv_sec == was.st_mtim.tv_sec && now.st_mtim.tv_nsec == was.st_mtim.tv_nsec;
}

// Renames the batch over its photos after the journal and the file system are flushed;
// says for each whether it took its place.
std::vector<std::string> replaceAll(const std::string& folder, std::vector<Replacement>& batch) {
    std::vector<std::string> reasons(batch.size());
    if (batch.empty()) return reasons;
    if (!flushFileSystem(folder)) {
        const std::string why = std::string("the new version could not be flushed: ") + std::strerror(errno);
        std::fill(reasons.begin(), reasons.end(), why);
        return reasons;
    }
    for (size_t i = 0; i < batch.size(); ++i) {
        Replacement& r = batch[i];
        if (!unchanged(joined(folder, r.name), r.before)) reasons[i] = "it changed while it was being tagged; left as it is";
        else if (!r.file->publish(r.name, true)) reasons[i] = std::string("it could not be replaced: ") + std::strerror(r.file->error());
    }
    syncFolder(folder);
    batch.clear();
    return reasons;
}

constexpr size_t kBatch = 64;

// A photo's old version, made and judged on a worker: file is set when it is ready to take
// the photo's place, restored when the photo already is as it was, else reason says why not.
struct PreparedRestore {
    std::unique_ptr<NewFile> file;
    struct stat before {};
    bool restored = false;
    std::string reason;
};

struct RestoreBuffers {
    std::string head, piece;  // reused from photo to photo
};

struct OpenFile {
    int fd;
    ~OpenFile() { if (fd >= 0) ::close(fd); }
};

// A photo's tagged version, made and judged on a worker: file and entry are set when it is
// ready to take the photo's place, else reason says why not (error: the system's, when the
// new file could not be written).
struct PreparedTagging {
    bool started = false;
    std::unique_ptr<NewFile> file;
    struct stat before {};
    JournalEntry entry;
    std::string reason;
    int error = 0;
};

PreparedTagging prepareTagging(const std::string& folder, const PhotoPosition& p, const CopyOptions& options, int run,
                               std::string& bytes) {
    PreparedTagging r;
    r.started = true;
    const auto leave = [&](std::string why) {
        r.reason = std::move(why);
        return std::move(r);
    };
    const std::string path = joined(folder, p.name);
    struct stat& st = r.before;
    if (::lstat(path.c_str(), &st) != 0) return leave(std::string("cannot be read: ") + std::strerror(errno));
    if (!(r.reason = linkProblem(st)).empty()) return r;
    const OpenFile photo{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
    if (photo.fd < 0) return leave(std::string("cannot be read: ") + std::strerror(errno));
    TaggedVersion v = writeTaggedVersion(photo.fd, p.position, options.overwriteGps, folder, 07777, bytes);
    switch (v.step) {
    case TaggedVersion::Step::Unreadable: return leave("cannot be read: " + v.why);
    case TaggedVersion::Step::Skipped: return leave(v.why);
    case TaggedVersion::Step::Unwritten: r.error = v.error; return leave("the new version could not be written: " + v.why);
    case TaggedVersion::Step::Misread: return leave("the new version did not read back as written (" + v.why + "); the photo is as it was");
    case TaggedVersion::Step::Judged: break;
    }
    if (v.photo.st_ino != st.st_ino || v.photo.st_dev != st.st_dev) return leave("it changed while it was being tagged; left as it is");
    carryOver(*v.file, st);
    const Tagging& t = v.tagging;
    JournalEntry& e = r.entry;
    e.run = run;
    e.name = p.name;
    e.sizeBefore = bytes.size();
    e.hashBefore = contentHash(bytes);
    e.sizeAfter = v.back.size();
    e.hashAfter = contentHash(v.back);
    e.segmentAt = t.oldAt;
    e.segmentAfter = t.segment.size();
    e.segmentBefore = bytes.substr(t.oldAt, t.oldEnd - t.oldAt);
    v.file->dropReadBack();  // a batch holds no mappings
    r.file = std::move(v.file);
    return r;
}

// The journal first, flushed, then the batch's photos replaced; each photo's outcome said.
void commitInPlace(const std::string& folder, std::vector<Replacement>& batch, std::vector<JournalEntry>& entries, CopyRun& r) {
    if (batch.empty()) return;
    if (!appendJournal(folder, entries)) {
        const std::string why = std::string("the journal could not be written: ") + std::strerror(errno);
        for (const Replacement& b : batch) r.photos[b.index].reason = why;
        r.stopped = why;
        batch.clear();
        return;
    }
    std::vector<size_t> indices;
    for (const Replacement& b : batch) indices.push_back(b.index);
    const std::vector<std::string> reasons = replaceAll(folder, batch);
    for (size_t i = 0; i < indices.size(); ++i) {
        r.photos[indices[i]].written = reasons[i].empty();
        r.photos[indices[i]].reason = reasons[i];
    }
}

// The photo's size and hash, read whole a piece at a time.
bool hashOfPhoto(int fd, RestoreBuffers& b, uint64_t& size, uint64_t& hash) {
    ContentHasher h;
    size = 0;
    const bool read = readInPieces(fd, 0, SIZE_MAX, b.piece, [&](std::string_view p) {
        h.add(p);
        size += p.size();
        return true;
    });
    hash = h.finish();
    return read;
}

// The journal's segment between the photo's head and tail gives its hash before.
bool journalGivesBack(int fd, const JournalEntry& e, RestoreBuffers& b) {
    ContentHasher h;
    h.add(std::string_view(b.head).substr(0, e.segmentAt));
    h.add(e.segmentBefore);
    uint64_t size = e.segmentAt + e.segmentBefore.size();
    const bool read = readInPieces(fd, static_cast<off_t>(e.segmentAt + e.segmentAfter), SIZE_MAX, b.piece, [&](std::string_view p) {
        h.add(p);
        size += p.size();
        return true;
    });
    return read && size == e.sizeBefore && h.finish() == e.hashBefore;
}

// One photo of the journal, its old version written beside it and judged; the photo's bytes
// pass through our memory once. Its head and tagged segment are read; its tail is copied
// inside the kernel into the new file; the new file is read back, and from that one read
// come both checks: the new file hashes as the photo before, and the photo's head and
// segment with the tail as copied hash as the photo after (the journal's), so a photo
// changed since it was tagged is still left alone. A photo whose size is not the tagged
// one is told by its own hash: as it was before (a killed run, or restored already), or
// changed.
PreparedRestore prepareRestore(const std::string& folder, const JournalEntry& e, RestoreBuffers& b) {
    PreparedRestore r;
    const auto leave = [&](std::string why) {
        r.reason = std::move(why);
        return std::move(r);
    };
    const std::string path = joined(folder, e.name);
    struct stat& st = r.before;
    if (::lstat(path.c_str(), &st) != 0) return leave("it is missing or cannot be read");
    if (!(r.reason = linkProblem(st)).empty()) return r;
    const OpenFile photo{::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)};
    struct stat opened {};
    if (photo.fd < 0 || ::fstat(photo.fd, &opened) != 0 || opened.st_ino != st.st_ino || opened.st_dev != st.st_dev)
        return leave("it is missing or cannot be read");
    const uint64_t tailAt = e.segmentAt + e.segmentAfter, size = static_cast<uint64_t>(opened.st_size);
    uint64_t seen = 0, hash = 0;
    if (size != e.sizeAfter || size == e.sizeBefore || tailAt > size) {
        if (!hashOfPhoto(photo.fd, b, seen, hash)) return leave("it is missing or cannot be read");
        if (seen == e.sizeBefore && hash == e.hashBefore) return r.restored = true, std::move(r);
        if (seen != e.sizeAfter || hash != e.hashAfter || tailAt > seen) return leave("it changed since it was tagged; left as it is");
    }
    b.head.resize(tailAt);
    if (::pread(photo.fd, b.head.data(), tailAt, 0) != static_cast<ssize_t>(tailAt)) return leave("it is missing or cannot be read");

    auto f = std::make_unique<NewFile>(folder, st.st_mode & 07777);
    const std::string_view head = std::string_view(b.head).substr(0, e.segmentAt);
    if (!f->ok() || !f->write({head, e.segmentBefore}, photo.fd, static_cast<off_t>(tailAt), size - tailAt, b.piece))
        return leave(std::string("its old version could not be written: ") + std::strerror(f->error()));
    ContentHasher asBefore, asAfter;
    asAfter.add(b.head);
    uint64_t backSize = 0, afterSize = tailAt;
    const uint64_t tailInBack = e.segmentAt + e.segmentBefore.size();
    if (!f->readBack(b.piece, [&](std::string_view p) {
            asBefore.add(p);
            const uint64_t skip = backSize < tailInBack ? std::min<uint64_t>(p.size(), tailInBack - backSize) : 0;
            asAfter.add(p.substr(skip));
            afterSize += p.size() - skip;
            backSize += p.size();
            return true;
        }))
        return leave(std::string("its old version could not be read back: ") + std::strerror(f->error()));
    const bool wasAfter = afterSize == e.sizeAfter && asAfter.finish() == e.hashAfter;
    if (!wasAfter || backSize != e.sizeBefore || asBefore.finish() != e.hashBefore) {
        // Rare: which is wrong, told from the photo itself.
        if (!hashOfPhoto(photo.fd, b, seen, hash) || seen != e.sizeAfter || hash != e.hashAfter)
            return leave("it changed since it was tagged; left as it is");
        return leave(journalGivesBack(photo.fd, e, b) ? "its old version did not read back as written; left as it is"
                                                      : "the journal's segment does not give the photo back; left as it is");
    }
    carryOver(*f, st);
    r.file = std::move(f);
    return r;
}


}  // namespace

bool renamesSafelyAfterCrash(long type) { return type != kVfat && type != kExfat && type != kFuse; }

void checkInPlaceFolder(const std::string& photoFolder) {
    struct statfs fs {};
    if (::statfs(photoFolder.c_str(), &fs) != 0) throw Failure("Cannot read the photo folder " + pathText(photoFolder));
    if (!renamesSafelyAfterCrash(static_cast<long>(fs.f_type)))
        throw Failure("The photo folder " + pathText(photoFolder) +
                      " is on a file system (vfat, exfat or fuseblk) whose rename over a file is not safe after a crash: "
                      "tag copies with --geotag-to instead");
}

CopyRun planInPlace(const std::vector<PhotoPosition>& photos, const CopyPlace& place, const CopyOptions& options) {
    checkInPlaceFolder(place.photoFolder);
    CopyRun r;
    std::string head, why;
    for (const PhotoPosition& p : photos) {
        PhotoOutcome& out = r.photos.emplace_back(PhotoOutcome{p.name, p.position, false, ""});
        const std::string path = joined(place.photoFolder, p.name);
        struct stat st {};
        const std::optional<std::vector<TiffEntry>> gps = gpsEntries(p.position, &why);
        if (::lstat(path.c_str(), &st) != 0) out.reason = std::string("cannot be read: ") + std::strerror(errno);
        else if (!(out.reason = linkProblem(st)).empty()) continue;
        else if (!readPhotoHead(path, head)) out.reason = std::string("cannot be read: ") + std::strerror(errno);
        else if (!gps || !tagPhoto(head, *gps, options.overwriteGps, &why)) out.reason = why;
        else out.written = true;
    }
    return r;
}

CopyRun writeInPlace(const std::vector<PhotoPosition>& photos, const CopyPlace& place, const CopyOptions& options,
                     const CopyProgress& progress) {
    const std::string& folder = place.photoFolder;
    checkInPlaceFolder(folder);
    removeStaleTemporaries(folder);
    std::string problem;
    bool missing = false;
    const std::optional<std::vector<JournalEntry>> old = readJournal(folder, &problem, &missing);
    if (!old && !missing) throw Failure("The geotagging journal of " + pathText(folder) + " cannot be used (" + problem + "): nothing was touched");
    int run = 1;
    for (const JournalEntry& e : old.value_or(std::vector<JournalEntry>{})) run = std::max(run, e.run + 1);

    CopyRun r;
    r.photos.reserve(photos.size());
    for (const PhotoPosition& p : photos) r.photos.push_back(PhotoOutcome{p.name, p.position, false, ""});
    const auto cancelled = [&] { return progress.cancel && progress.cancel->load(); };
    std::vector<std::string> buffers(photoWorkers(kBatch));
    std::vector<PreparedTagging> prepared(kBatch);
    std::atomic<bool> full{false};
    int done = 0;
    for (size_t from = 0; from < photos.size(); from += kBatch) {
        const size_t count = std::min(kBatch, photos.size() - from);
        // Between two photos a cancel or a full disk stops the batch: what is judged by then
        // is still named, the rest not started.
        forEachPhoto(count, [&](size_t i, unsigned worker) {
            prepared[i] = {};
            prepared[i].started = !cancelled() && !full.load() && r.stopped.empty();
            if (!prepared[i].started) return;
            prepared[i] = prepareTagging(folder, photos[from + i], options, run, buffers[worker]);
            if (diskFull(prepared[i].error)) full.store(true);
        });
        std::string fullWhy;
        for (size_t i = 0; i < count && fullWhy.empty(); ++i)
            if (diskFull(prepared[i].error)) fullWhy = std::string("the photo folder cannot take more: ") + std::strerror(prepared[i].error);
        std::vector<Replacement> batch;
        std::vector<JournalEntry> entries;
        int attempted = 0;
        for (size_t i = 0; i < count; ++i) {
            PhotoOutcome& out = r.photos[from + i];
            PreparedTagging& t = prepared[i];
            // The run stops at one place in the photos' order: none after the first photo not
            // started (the workers take them out of order) is named either.
            if (!r.stopped.empty()) {
                out.reason = "not written: the run stopped";
                continue;
            }
            if (r.cancelled || (!t.started && fullWhy.empty())) {
                r.cancelled = true;
                out.reason = "not written: cancelled";
                continue;
            }
            if (!t.started || diskFull(t.error)) r.stopped = fullWhy;
            if (!t.started) {
                out.reason = "not written: the run stopped";
                continue;
            }
            ++attempted;
            out.reason = std::move(t.reason);
            if (!t.file) continue;
            entries.push_back(std::move(t.entry));
            batch.push_back({std::move(t.file), out.name, t.before, from + i});
        }
        commitInPlace(folder, batch, entries, r);
        for (int i = 0; i < attempted; ++i)
            if (progress.onPhoto) progress.onPhoto(++done, static_cast<int>(photos.size()));
    }
    return r;
}

std::vector<UndoOutcome> undoGeotagging(const std::string& folder) {
    checkInPlaceFolder(folder);
    std::string problem;
    bool missing = false;
    const std::optional<std::vector<JournalEntry>> journal = readJournal(folder, &problem, &missing);
    if (!journal && missing) throw Failure("No geotagging journal in " + pathText(folder) + ": nothing to undo");
    if (!journal) throw Failure("The geotagging journal of " + pathText(folder) + " is damaged (" + problem + "): nothing was touched");
    removeStaleTemporaries(folder);

    // Newest run first, each run's photos in the reverse of their order.
    std::vector<const JournalEntry*> order;
    for (const JournalEntry& e : *journal) order.push_back(&e);
    std::stable_sort(order.begin(), order.end(), [](const JournalEntry* a, const JournalEntry* b) { return a->run > b->run; });
    std::vector<UndoOutcome> out;
    out.reserve(order.size());
    for (const JournalEntry* e : order) out.push_back(UndoOutcome{e->name, false, ""});

    std::vector<RestoreBuffers> buffers(photoWorkers(kBatch));
    std::vector<PreparedRestore> prepared(kBatch);
    const auto name = [&](std::vector<Replacement> batch) {
        std::vector<size_t> indices;
        for (const Replacement& b : batch) indices.push_back(b.index);
        const std::vector<std::string> reasons = replaceAll(folder, batch);
        for (size_t i = 0; i < indices.size(); ++i) {
            out[indices[i]].restored = reasons[i].empty();
            out[indices[i]].reason = reasons[i];
        }
    };
    // A batch takes its names (the flush, the renames) while the next one is prepared: the
    // disk and the cores at work at once. The batches still take their names in order.
    std::future<void> naming;
    for (size_t from = 0; from < order.size();) {
        // A photo tagged in two runs is restored to the older run's "after" first: the runs
        // one after the other, a batch never across two, and a run's first batch prepared
        // only once the run before has its names.
        size_t to = from + 1;
        while (to < order.size() && to - from < kBatch && order[to]->run == order[from]->run) ++to;
        if (naming.valid() && from > 0 && order[from - 1]->run != order[from]->run) naming.get();
        forEachPhoto(to - from, [&](size_t i, unsigned worker) {
            prepared[i] = prepareRestore(folder, *order[from + i], buffers[worker]);
        });
        std::vector<Replacement> batch;
        for (size_t i = 0; i < to - from; ++i) {
            UndoOutcome& o = out[from + i];
            o.restored = prepared[i].restored;
            o.reason = std::move(prepared[i].reason);
            if (prepared[i].file) batch.push_back({std::move(prepared[i].file), o.name, prepared[i].before, from + i});
        }
        if (naming.valid()) naming.get();
        naming = std::async(std::launch::async, name, std::move(batch));
        from = to;
    }
    if (naming.valid()) naming.get();
    std::vector<JournalEntry> left;
    for (size_t i = 0; i < out.size(); ++i)
        if (!out[i].restored) left.push_back(*order[i]);
    // The journal keeps, in its own order, the entries of the photos left alone.
    std::vector<JournalEntry> kept;
    for (const JournalEntry& e : *journal)
        for (const JournalEntry& l : left)
            if (l.run == e.run && l.name == e.name) kept.push_back(e);
    if (!rewriteJournal(folder, kept)) throw Failure("The geotagging journal of " + pathText(folder) + " could not be updated");
    return out;
}

}  // namespace morvane::geotag
