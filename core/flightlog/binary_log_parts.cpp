#include "core/flightlog/binary_log_parts.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "core/failures.h"
#include "core/flightlog/binary_scanner.h"
#include "core/flightlog/part_threads.h"
#include "core/platform/large_buffer.h"
#include "core/texts.h"

namespace morvane {
namespace {

using Types = std::shared_ptr<const BinaryTypes>;

// The first part, which the others wait for (they walk under the types it finds), at most
// this long: the other threads start sooner.
constexpr size_t kFirstPart = size_t{1} << 20;

// A state of a part's walk before its step at `at`, and what the walk had read by then.
struct Mark {
    int64_t at = 0;
    bool inDamage = false;
    // The step at `at` is a message that ends damage, whatever the state before it: a walk
    // that stands there in or out of damage reads the same from there on.
    bool resets = false;
    int64_t linesRead = 0;
    int64_t linesKept = 0;
    size_t keptBytes = 0;
    size_t keptNumbers = 0;
    LogDamage damage;
};

struct Part {
    LogScan scan;
    FmtCatalogue formats;
    std::vector<Mark> marks;  // a guess's; none where the walk's state at its start is known
    Types assumed;            // the types it walked from
    Types types;              // the types at its end
    int64_t end = 0;          // where it stopped: its first position at or past its stop
    bool atEnd = false;       // the file ended there
    bool inDamage = false;    // at its end
    bool done = false;
};

size_t readFully(ByteSource& file, int64_t at, unsigned char* buf, size_t size) {
    size_t got = 0;
    while (got < size) {
        const size_t n = file.readAt(at + static_cast<int64_t>(got), reinterpret_cast<char*>(buf) + got, size - got);
        if (n == 0) break;
        got += n;
    }
    return got;
}

struct Walked {
    int64_t end;
    bool atEnd;
};

// One walk over the file from `from` on up to the first position at or past stop (stop < 0:
// to the end of the file), its blocks read at their offsets into buf. With marks, the walk
// goes step by step while it stands before kBinaryLookAhead bytes past `from` and has read no
// FMT, marking its state before each step. checkStart: `from` is the log's start, whose FMT
// of FMT is checked first.
class PartWalk {
public:
    PartWalk(ByteSource& file, BinaryScanner& scanner, int64_t from, int64_t stop, size_t blockSize,
             std::vector<unsigned char>& buf, std::vector<Mark>* marks, bool checkStart)
        : file_(file), scanner_(scanner), stop_(stop), blockSize_(blockSize), buf_(buf), marks_(marks),
          marksUntil_(from + static_cast<int64_t>(kBinaryLookAhead)), off_(from), marking_(marks != nullptr),
          checkStart_(checkStart) {
        if (stop >= 0 && from >= stop) {
            end_ = {from, false};
            done_ = true;
            return;
        }
        buf_.resize(blockSize + kBinaryLookAhead + kBinaryFmtLength);
        read();
    }

    bool done() const { return done_; }
    Walked end() const { return end_; }
    // A guess that the join's types have overtaken stops at its next block: it is dropped.
    void stopWhen(const std::atomic<int64_t>* version, int64_t walkedUnder) {
        version_ = version;
        walkedUnder_ = walkedUnder;
    }

    Walked alone() {
        for (ready(); !done_; ready()) used_ += scanner_.walk(buf_.data() + used_, have_ - used_, atEnd_, stopHere() - used_);
        return end_;
    }

    // Two walks side by side (walkPair) where both can go fast, each on its own elsewhere.
    static void together(PartWalk& a, PartWalk& b) {
        for (;;) {
            a.ready();
            b.ready();
            if (a.done_ || b.done_) break;
            BinaryScanner::walkPair(a.scanner_, a.buf_.data(), a.used_, a.fastEnd(), b.scanner_, b.buf_.data(), b.used_,
                                    b.fastEnd());
            a.step();
            b.step();
        }
        a.alone();
        b.alone();
    }

private:
    size_t stopHere() const { return stop_ < 0 ? SIZE_MAX : static_cast<size_t>(stop_ - off_); }
    // Up to here in buf, a message of any length is whole and begins before the stop.
    size_t fastEnd() const { return std::min(stopHere(), have_ > kBinaryLookAhead ? have_ - kBinaryLookAhead : 0); }

    // One step of the walk where it stands before fastEnd().
    void step() {
        if (used_ < fastEnd()) used_ += scanner_.walk(buf_.data() + used_, have_ - used_, atEnd_, 1);
    }

    // Walks on until the walk can go on fast in this block (the marks made), or is done.
    void ready() {
        while (!done_) {
            if (marking_) mark();
            if (!marking_ && used_ < fastEnd()) return;
            // The rest of the block: the file's tail at its end, else nothing before the next block.
            if (!marking_ && used_ < stopHere())
                used_ += scanner_.walk(buf_.data() + used_, have_ - used_, atEnd_, stopHere() - used_);
            if (atEnd_ && used_ == have_) {
                end_ = {off_ + static_cast<int64_t>(have_), true};
                done_ = true;
            } else if (used_ >= stopHere()) {
                end_ = {off_ + static_cast<int64_t>(used_), false};
                done_ = true;
            } else if (version_ && version_->load(std::memory_order_relaxed) > walkedUnder_) {
                end_ = {off_ + static_cast<int64_t>(used_), false};
                done_ = true;
            } else {
                // The bytes not walked yet (at most kBinaryLookAhead) begin the next block.
                std::memmove(buf_.data(), buf_.data() + used_, have_ - used_);
                off_ += static_cast<int64_t>(used_);
                have_ -= used_;
                used_ = 0;
                read();
            }
        }
    }

    // Marks the walk's state before each step until it leaves the marked bytes, reads an
    // FMT, or needs the next block.
    void mark() {
        while (marking_) {
            const int64_t at = off_ + static_cast<int64_t>(used_);
            if (at >= marksUntil_ || used_ >= stopHere()) {
                marking_ = false;
                return;
            }
            const LogScan& s = scanner_.sofar();
            Mark m{at, scanner_.inDamage(), false, scanner_.linesRead(), s.linesKept, s.kept.size(),
                   s.keptLineNumbers.size(), s.damage};
            const size_t step = scanner_.walk(buf_.data() + used_, have_ - used_, atEnd_, 1);
            if (step == 0) return;  // the step needs the next block
            used_ += step;
            m.resets = !scanner_.inDamage();
            marks_->push_back(m);
            // An FMT read changes what the walk knows: the marks hold for the types it began with.
            if (scanner_.formatsRead() > 0) marking_ = false;
        }
    }

    void read() {
        for (;;) {
            const size_t n = readFully(file_, off_ + static_cast<int64_t>(have_), buf_.data() + have_, blockSize_);
            have_ += n;
            atEnd_ = n < blockSize_;
            if (!checkStart_) return;
            if (have_ < kBinaryFmtLength && !atEnd_) continue;
            if (!startsBinaryLog(buf_.data(), have_))
                throw Failure(texts::notBinaryLog(), texts::notBinaryLog(Language::English));
            checkStart_ = false;
            return;
        }
    }

    ByteSource& file_;
    BinaryScanner& scanner_;
    const int64_t stop_;
    const size_t blockSize_;
    std::vector<unsigned char>& buf_;
    std::vector<Mark>* marks_;
    const int64_t marksUntil_;
    int64_t off_;       // the file's offset of buf_[0]
    size_t have_ = 0;   // bytes in buf_
    size_t used_ = 0;   // bytes walked
    bool atEnd_ = false;
    bool marking_;
    bool checkStart_;
    bool done_ = false;
    Walked end_{0, false};
    const std::atomic<int64_t>* version_ = nullptr;
    int64_t walkedUnder_ = 0;
};

}  // namespace

LogScan readBinaryLogInParts(ByteSource& source, size_t threads, LineSelection selection,
                             const ReadProgress& onProgress, FmtCatalogue* formats, size_t partSize, size_t blockSize,
                             BinaryPartsJoined* joined) {
    if (partSize == 0) partSize = kLogChunkSize;
    if (blockSize == 0) blockSize = kBinaryBlockSize;
    // A conversion's parts: their text is over twice their bytes, and a thread walks two at
    // once, so that parts of a quarter of the text read's keep the same few MB in flight.
    if (selection.sink) partSize = std::min(partSize, kHandedOnChunkSize / 4);
    const size_t size = source.sizeHint();
    const size_t head = std::min(partSize, kFirstPart);
    const size_t parts = size <= head ? 1 : 1 + (size - head + partSize - 1) / partSize;
    threads = std::clamp<size_t>(threads, 1, parts);
    const auto borderOf = [&](size_t k) {
        return k == 0 ? int64_t{0} : static_cast<int64_t>(head + (k - 1) * partSize);
    };
    // The last part reads on to the end of the file, however long it has grown.
    const auto stopOf = [&](size_t k) { return k + 1 == parts ? int64_t{-1} : borderOf(k + 1); };
    // A part's lines are handed on when it is joined, in file order.
    LineSelection partSelection = selection;
    partSelection.sink = nullptr;
    const size_t partHint = selection.sink ? 0 : partSize;

    // Where a part's walk ended, and what it read: from types (the log's start: none).
    const auto settle = [](Part& part, BinaryScanner& scanner, Walked w, Types types) {
        part.end = w.end;
        part.atEnd = w.atEnd;
        part.inDamage = scanner.inDamage();
        part.types = scanner.formatsRead() == 0 && types ? types : std::make_shared<const BinaryTypes>(scanner.types());
        part.assumed = std::move(types);
        part.scan = scanner.finish();
    };

    std::vector<Part> walked(parts);
    std::mutex mutex;
    std::condition_variable changed;
    size_t next = 1;  // the first part not taken yet (under mutex)
    std::atomic<bool> stop{false};
    std::atomic<size_t> merged{0};
    std::exception_ptr failure;
    Types known;  // the types where the join stands, for the parts taken next (under mutex)
    // A log may define a type just before its first use, anywhere in the flight. Each change
    // of the types where the join stands makes a new version of them; the parts taken under an
    // older version were guessed under types that the log no longer has there, and are taken
    // again by whichever thread is free, instead of each being walked again by the joining
    // thread alone when the join gets there (under mutex).
    std::atomic<int64_t> knownVersion{0};  // changed under mutex; the walks read it without
    std::vector<int64_t> takenUnder(parts, 0);  // the version of the types a part's walk took
    std::vector<size_t> again;                  // the parts to take again, ascending
    // With a sink the joined parts' rooms are used again (under mutex): freed by the joining
    // thread and allocated afresh by the others, they stayed resident in each thread's heap.
    std::vector<std::string> rooms;
    const auto roomToUse = [&]() -> std::string {
        if (!selection.sink) return {};
        const std::lock_guard lock(mutex);
        if (rooms.empty()) return {};
        std::string room = std::move(rooms.back());
        rooms.pop_back();
        return room;
    };
    // Empties a part's walk, joined or not: its kept text's room is handed on to the next parts
    // or freed, which an assignment alone would not do (under mutex).
    const auto drop = [&](Part& part) {
        if (selection.sink) rooms.push_back(std::move(part.scan.kept));
        std::string().swap(part.scan.kept);
        part = Part{};
    };
    // The parts walked ahead of the join: beyond them a thread waits, so that the parts' kept
    // lines waiting to be joined stay a few parts, however fast the others walk.
    const size_t ahead = 2 * threads + 2;

    // Up to two parts to walk side by side, and the types to walk them under.
    struct Taken {
        std::array<size_t, 2> k{};
        size_t count = 0;
        Types types;
        int64_t version = 0;
    };
    // The parts to take again first, the lowest; else the next two (one where only one is
    // left) while they lie within `ahead` of the join. None when there is nothing to take now
    // (under mutex).
    const auto take = [&] {
        Taken t;
        while (t.count < 2 && !again.empty()) {
            t.k[t.count++] = again.front();
            again.erase(again.begin());
        }
        if (t.count == 0 && next < parts && next + 1 < merged.load() + ahead) {
            t.k[t.count++] = next++;
            if (next < parts) t.k[t.count++] = next++;
        }
        t.types = known;
        t.version = knownVersion.load();
        for (size_t i = 0; i < t.count; ++i) takenUnder[t.k[i]] = t.version;
        return t;
    };

    // Guesses the parts taken side by side: each walks from its border as if in damage there,
    // under the types known, and marks its states over the bytes where the walk before it can
    // end (a message ends fewer than kBinaryLookAhead bytes past a border; a run of damage, at
    // the border). A walk that the types' change has overtaken is dropped.
    const auto walkTaken = [&](const Taken& t, std::vector<unsigned char>& bufA, std::vector<unsigned char>& bufB) {
        const bool two = t.count == 2;
        Part a, b;
        {
            BinaryScanner scanA(partSelection, *t.types, true, formats ? &a.formats : nullptr, partHint,
                                roomToUse());
            PartWalk walkA(source, scanA, borderOf(t.k[0]), stopOf(t.k[0]), blockSize, bufA, &a.marks, false);
            walkA.stopWhen(&knownVersion, t.version);
            if (two) {
                BinaryScanner scanB(partSelection, *t.types, true, formats ? &b.formats : nullptr, partHint,
                                    roomToUse());
                PartWalk walkB(source, scanB, borderOf(t.k[1]), stopOf(t.k[1]), blockSize, bufB, &b.marks, false);
                walkB.stopWhen(&knownVersion, t.version);
                PartWalk::together(walkA, walkB);
                settle(b, scanB, walkB.end(), t.types);
            }
            settle(a, scanA, walkA.alone(), t.types);
        }
        const std::lock_guard lock(mutex);
        for (size_t i = 0; i < t.count; ++i) {
            Part& part = i == 0 ? a : b;
            const size_t k = t.k[i];
            if (t.version < takenUnder[k]) {
                drop(part);
                continue;
            }
            walked[k] = std::move(part);
            walked[k].done = true;
        }
        changed.notify_all();
    };

    // The join's state: where the walk of the parts joined so far ended, and its state there.
    LogScan result;
    if (selection.keepAll && size > 0 && !selection.sink) reserveLarge(result.kept, size * 4);
    int64_t at = 0;
    Types types;
    bool inDamage = false;
    bool ended = false;
    // drop, for the joining thread, which does not hold the lock.
    const auto forget = [&](Part& part) {
        const std::lock_guard lock(mutex);
        drop(part);
    };
    // The kept text's room, made for what the whole log keeps at the rate of the parts joined
    // so far: growth by doubling held the text and a copy of it for a moment, twice the kept
    // bytes at the peak (a log's text can be four times its bytes, too much to reserve for
    // a keyword). Each new room is half as large again at least, so that the copies stay few.
    const auto makeRoom = [&](size_t adding, int64_t joinedTo) {
        const size_t need = result.kept.size() + adding;
        if (selection.sink || need <= result.kept.capacity()) return;
        const auto upTo = static_cast<double>(std::max<int64_t>(joinedTo, 1));
        const double whole = std::max(upTo, static_cast<double>(size));
        const auto expected = static_cast<size_t>(std::min(static_cast<double>(need) / upTo * whole * 1.0625, 0x1p62));
        reserveLarge(result.kept, std::max({need, expected, result.kept.capacity() + result.kept.capacity() / 2}));
    };
    const auto join = [&](Part& part, const Mark& from) {
        const int64_t before = result.linesRead;
        makeRoom(part.scan.kept.size() - from.keptBytes, part.end);
        if (formats) formats->defineAll(part.formats, result.linesKept - from.linesKept);
        const std::vector<int64_t>& numbers = part.scan.keptLineNumbers;
        for (size_t i = from.keptNumbers; i < numbers.size(); ++i)
            result.keptLineNumbers.push_back(before + numbers[i] - from.linesRead);
        result.linesRead += part.scan.linesRead - from.linesRead;
        result.linesKept += part.scan.linesKept - from.linesKept;
        result.kept.append(part.scan.kept, from.keptBytes);
        result.damage.places += part.scan.damage.places - from.damage.places;
        result.damage.bytes += part.scan.damage.bytes - from.damage.bytes;
        result.damage.undecodable += part.scan.damage.undecodable - from.damage.undecodable;
        at = part.end;
        types = part.types;
        inDamage = part.inDamage;
        ended = part.atEnd;
        forget(part);
        drainKept(result, selection.sink);
        tellJoinedProgress(before, result.linesRead, onProgress);
    };
    // The mark of part where the walk joined so far ended, in the same state; nullptr when
    // the part's guess went another way there.
    const auto matchOf = [&](const Part& part) -> const Mark* {
        if (part.assumed != types && !part.assumed->sameAs(*types)) return nullptr;
        for (const Mark& m : part.marks)
            if (m.at == at && (m.inDamage == inDamage || m.resets)) return &m;
        return nullptr;
    };

    // The first part from the log's start, before the others: they walk under its types.
    std::vector<unsigned char> buf, buf2;
    {
        const ReadProgress none;
        Part first;
        BinaryScanner scanner(partSelection, none, formats ? &first.formats : nullptr, partHint);
        PartWalk walk(source, scanner, 0, stopOf(0), blockSize, buf, nullptr, true);
        settle(first, scanner, walk.alone(), nullptr);
        join(first, Mark{});
        known = types;
        merged = 1;
    }

    PartThreads helpers(mutex, changed, stop, failure);
    if (!ended)
        helpers.start(threads - 1, [&] {
            std::vector<unsigned char> ownA, ownB;
            for (;;) {
                Taken t;
                {
                    std::unique_lock lock(mutex);
                    // Parts may be taken again until the last is joined.
                    while (!stop.load() && merged.load() < parts && (t = take()).count == 0) changed.wait(lock);
                    if (t.count == 0) return;
                }
                walkTaken(t, ownA, ownB);
            }
        });

    while (!ended) {
        std::unique_lock lock(mutex);
        if (failure) std::rethrow_exception(failure);
        const size_t k = merged.load();
        if (k >= parts) break;
        if (walked[k].done) {
            Part& part = walked[k];
            ++merged;
            lock.unlock();
            changed.notify_all();
            const Types before = types;
            if (const Mark* m = matchOf(part)) {
                const Mark from = *m;
                join(part, from);
                if (joined) ++joined->taken;
            } else {
                // The guess went another way: the part walked again from where the walk stands.
                Part walk;
                BinaryScanner scanner(partSelection, *types, inDamage, formats ? &walk.formats : nullptr, partHint,
                                      roomToUse());
                PartWalk w(source, scanner, at, stopOf(k), blockSize, buf, nullptr, false);
                settle(walk, scanner, w.alone(), types);
                forget(part);
                join(walk, Mark{});
                if (joined) ++joined->walkedAgain;
            }
            const std::lock_guard knownLock(mutex);
            known = types;
            if (types != before && !types->sameAs(*before)) {
                ++knownVersion;
                for (size_t j = merged.load(); j < next; ++j) {
                    if (std::find(again.begin(), again.end(), j) != again.end()) continue;
                    // A walk of it still under way is dropped when it ends.
                    takenUnder[j] = knownVersion.load();
                    if (walked[j].done) drop(walked[j]);
                    again.push_back(j);
                    if (joined) ++joined->guessedAgain;
                }
                std::sort(again.begin(), again.end());
                changed.notify_all();
            }
            continue;
        }
        const Taken t = take();
        if (t.count > 0) {
            lock.unlock();
            try {
                walkTaken(t, buf, buf2);
            } catch (...) {
                helpers.fail();
            }
            continue;
        }
        changed.wait(lock);
    }
    return result;
}

}  // namespace morvane
