#include "core/flightlog/text_log_parts.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/flightlog/part_threads.h"
#include "core/platform/available_cores.h"
#include "core/platform/large_buffer.h"

namespace morvane {
namespace {

// Beyond this many threads the copy out of the page cache gains nothing more here.
constexpr size_t kMostReadThreads = 8;

// The bytes of the lines that begin in [from, to): from a line start up to the LF that ends
// the line holding byte to - 1, or the end of the file.
class PartSource : public ByteSource {
public:
    PartSource(ByteSource& file, int64_t from, int64_t to) : file_(file), pos_(from), to_(to), done_(to >= 0 && to <= from) {}

    size_t read(char* buf, size_t size) override {
        if (done_) return 0;
        size_t n = file_.readAt(pos_, buf, size);
        if (n == 0) {
            done_ = true;
            return 0;
        }
        if (to_ >= 0 && pos_ + static_cast<int64_t>(n) > to_ - 1) {
            const size_t from = static_cast<size_t>(std::max<int64_t>(0, to_ - 1 - pos_));
            if (const auto* lf = static_cast<const char*>(std::memchr(buf + from, '\n', n - from))) {
                n = static_cast<size_t>(lf + 1 - buf);
                done_ = true;
            }
        }
        pos_ += static_cast<int64_t>(n);
        return n;
    }
    size_t sizeHint() const override { return to_ >= 0 ? static_cast<size_t>(to_ - pos_) : 0; }

private:
    ByteSource& file_;
    int64_t pos_;
    int64_t to_;
    bool done_;
};

// The first line start in [from, to) (to < 0: up to the end), -1 when no line begins there.
// Looks a little way first: most lines are short.
int64_t firstLineStart(ByteSource& file, int64_t from, int64_t to) {
    if (from == 0) return 0;
    std::unique_ptr<char[]> buf;
    size_t want = 4096;
    char probe[4096];
    char* at = probe;
    for (int64_t pos = from - 1; to < 0 || pos < to - 1;) {
        const size_t room = to < 0 ? want : static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(want), to - 1 - pos));
        const size_t n = file.readAt(pos, at, room);
        if (n == 0) return -1;
        if (const auto* lf = static_cast<const char*>(std::memchr(at, '\n', n))) return pos + (lf - at) + 1;
        pos += static_cast<int64_t>(n);
        if (!buf) {
            want = kLogBlockSize;
            buf = std::make_unique_for_overwrite<char[]>(want);
            at = buf.get();
        }
    }
    return -1;
}

struct Part {
    TextScan scan;
    FmtCatalogue formats;
    bool done = false;
};

}  // namespace

size_t textReadThreads(size_t size, size_t chunkSize) {
    const size_t chunks = chunkSize == 0 ? 1 : (size + chunkSize - 1) / chunkSize;
    if (chunks < 2) return 1;
    return std::min({availableCores(), chunks, kMostReadThreads});
}

TextScan readTextPart(ByteSource& source, LogPart part, LineSelection selection, FmtCatalogue* formats,
                      std::string keptRoom) {
    PartSource lines(source, part.from, part.to);
    // A part's lines are handed on when it is joined, in file order.
    selection.sink = nullptr;
    return scanTextLines(lines, selection, {}, formats, kLogBlockSize, std::move(keptRoom));
}

LogScan readTextLogInParts(ByteSource& source, size_t threads, LineSelection selection, const ReadProgress& onProgress,
                           FmtCatalogue* formats, size_t chunkSize) {
    if (chunkSize == 0) chunkSize = kLogChunkSize;
    if (selection.sink) chunkSize = std::min(chunkSize, kHandedOnChunkSize);
    const size_t size = source.sizeHint();
    const size_t chunks = std::max<size_t>(1, (size + chunkSize - 1) / chunkSize);
    threads = std::clamp<size_t>(threads, 1, chunks);

    std::vector<Part> parts(chunks);
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<size_t> next{0};
    std::atomic<size_t> endAt{chunks};  // the parts from here on lie after a 0x1A line
    std::atomic<bool> stop{false};
    std::atomic<size_t> merged{0};
    std::exception_ptr failure;
    // The parts read ahead of the join: beyond them a thread waits, so that the parts' kept
    // lines waiting to be joined stay a few chunks, however fast the others read.
    const size_t ahead = threads + 2;
    // With a sink the joined parts' rooms are used again (under mutex): freed by the joining
    // thread and allocated afresh by the others, they stayed resident in each thread's heap.
    std::vector<std::string> rooms;

    // Reads the next part; false once there is none left to take. A helper waits while
    // its part is too far ahead of the join; the calling thread, which joins, never does.
    const auto readOne = [&](bool helper) -> bool {
        const size_t k = next.fetch_add(1);
        if (k >= endAt.load() || stop.load()) return false;
        if (helper) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return k < merged.load() + ahead || stop.load() || k >= endAt.load(); });
            if (stop.load() || k >= endAt.load()) return false;
        }
        const auto nominal = static_cast<int64_t>(k * chunkSize);
        // The last part reads on to the end of the file, however long it has grown.
        const int64_t to = k + 1 == chunks ? -1 : nominal + static_cast<int64_t>(chunkSize);
        TextScan scan;
        std::string room;
        if (selection.sink) {
            const std::lock_guard lock(mutex);
            if (!rooms.empty()) {
                room = std::move(rooms.back());
                rooms.pop_back();
            }
        }
        const int64_t from = firstLineStart(source, nominal, to);
        if (from >= 0)
            scan = readTextPart(source, {from, to}, selection, formats ? &parts[k].formats : nullptr, std::move(room));
        const std::lock_guard lock(mutex);
        if (scan.endOfLog) {
            size_t e = endAt.load();
            while (k + 1 < e && !endAt.compare_exchange_weak(e, k + 1)) {}
        }
        parts[k].scan = std::move(scan);
        parts[k].done = true;
        changed.notify_all();
        return true;
    };

    PartThreads helpers(mutex, changed, stop, failure);
    helpers.start(threads - 1, [&] {
        while (readOne(true)) {}
    });

    LogScan result;
    if (size > 0 && (selection.keepAll || !selection.keyword.empty()) && !selection.sink)
        reserveLarge(result.kept, size + size / 16 + 2);
    bool mineToTake = true;
    for (;;) {
        std::unique_lock lock(mutex);
        if (failure) std::rethrow_exception(failure);
        if (merged.load() >= endAt.load()) break;
        if (parts[merged.load()].done) {
            Part& part = parts[merged.load()];
            ++merged;
            lock.unlock();
            changed.notify_all();
            const int64_t before = result.linesRead;
            if (formats) formats->defineAll(part.formats, result.linesKept);
            for (const int64_t n : part.scan.scan.keptLineNumbers) result.keptLineNumbers.push_back(before + n);
            std::vector<int64_t>().swap(part.scan.scan.keptLineNumbers);
            result.linesRead += part.scan.scan.linesRead;
            result.linesKept += part.scan.scan.linesKept;
            result.kept.append(part.scan.scan.kept);
            if (selection.sink) {
                const std::lock_guard roomLock(mutex);
                rooms.push_back(std::move(part.scan.scan.kept));
            }
            std::string().swap(part.scan.scan.kept);
            drainKept(result, selection.sink);
            part.formats.clear();
            tellJoinedProgress(before, result.linesRead, onProgress);
            continue;
        }
        if (mineToTake && next.load() < merged.load() + ahead) {
            lock.unlock();
            try {
                mineToTake = readOne(false);
            } catch (...) {
                helpers.fail();
            }
            continue;
        }
        changed.wait(lock);
    }
    releaseUnusedReserve(result.kept);
    return result;
}

}  // namespace morvane
