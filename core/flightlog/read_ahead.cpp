#include "core/flightlog/read_ahead.h"

#include <algorithm>
#include <system_error>

#include "core/platform/available_cores.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace morvane {
namespace {

// Beyond two reader threads the walk, not the copy, sets the pace.
constexpr size_t kMostReaders = 2;

// Spins a little while count stays at seen; about 100 microseconds at most.
void spinWhile(const std::atomic<uint64_t>& count, uint64_t seen) {
    for (int i = 0; i < 2000 && count.load(std::memory_order_acquire) == seen; ++i) {
#if defined(__x86_64__) || defined(__i386__)
        _mm_pause();
#endif
    }
}

}  // namespace

size_t ReadAhead::readersForCores() { return std::min(availableCores() - 1, kMostReaders); }

ReadAhead::ReadAhead(ByteSource& source, size_t capacity, size_t headroom, int blocks)
    : ReadAhead(source, capacity, headroom, blocks, availableCores() < 2) {}

ReadAhead::ReadAhead(ByteSource& source, size_t capacity, size_t headroom, int blocks, bool readInline)
    : source_(source), capacity_(capacity), blocks_(static_cast<size_t>(blocks)) {
    // On one core the reader and the walk would only wait for each other: read inline.
    start(headroom, readInline ? 0 : 1);
}

ReadAhead::ReadAhead(ByteSource& source, size_t capacity, size_t headroom, int blocks, size_t readers, int64_t at)
    : source_(source), capacity_(capacity), at_(at), blocks_(static_cast<size_t>(blocks)) {
    start(headroom, readers);
}

void ReadAhead::start(size_t headroom, size_t readers) {
    for (Block& b : blocks_) {
        b.memory = std::make_unique<unsigned char[]>(headroom + capacity_);
        b.data = b.memory.get() + headroom;
        free_.push_back(&b);
    }
    slots_.assign(blocks_.size(), nullptr);
    walkReads_ = readers == 0 || at_.has_value();
    for (size_t i = 0; i < readers; ++i) {
        try {
            threads_.emplace_back([this] { run(); });
        } catch (const std::system_error&) {
            // No room for a thread: the walk reads what the others do not.
            walkReads_ = true;
            break;
        }
    }
}

ReadAhead::~ReadAhead() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    for (SpreadThread& t : threads_) t.join();
}

void ReadAhead::readOne(std::unique_lock<std::mutex>& lock) {
    Block* b = free_.back();
    free_.pop_back();
    const uint64_t seq = claim_++;
    lock.unlock();
    size_t n = 0;
    std::exception_ptr failure;
    try {
        n = at_ ? source_.readAt(*at_ + static_cast<int64_t>(seq * capacity_), reinterpret_cast<char*>(b->data), capacity_)
                : source_.read(reinterpret_cast<char*>(b->data), capacity_);
    } catch (...) {
        failure = std::current_exception();
    }
    lock.lock();
    if (failure) {
        if (seq < failSeq_) {
            failSeq_ = seq;
            failure_ = failure;
        }
        free_.push_back(b);
    } else {
        b->seq = seq;
        b->size = n;
        // Read at offsets, a short block is the last: the next would begin past the bytes
        // this one lacks.
        if (n == 0) endSeq_ = std::min(endSeq_, seq);
        else if (at_ && n < capacity_) endSeq_ = std::min(endSeq_, seq + 1);
        slots_[seq % slots_.size()] = b;
    }
    reads_.fetch_add(1, std::memory_order_release);
    if (failure || seq == deliver_ || n == 0) changed_.notify_all();
}

void ReadAhead::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (stop_ || claim_ >= endSeq_ || claim_ >= failSeq_) return;
        if (free_.empty()) {
            changed_.wait(lock);
            continue;
        }
        readOne(lock);
    }
}

ReadAhead::Block* ReadAhead::next() {
    std::unique_lock lock(mutex_);
    for (;;) {
        if (deliver_ >= failSeq_) std::rethrow_exception(failure_);
        if (deliver_ >= endSeq_) {
            // Past the end: an empty block says so (one read past the end, or a free one).
            Block* b = nullptr;
            for (Block*& slot : slots_)
                if (slot && slot->seq >= endSeq_) {
                    b = slot;
                    slot = nullptr;
                    break;
                }
            if (!b && !free_.empty()) {
                b = free_.back();
                free_.pop_back();
            }
            if (!b) {
                changed_.wait(lock);
                continue;
            }
            b->seq = deliver_++;
            b->size = 0;
            b->end = true;
            return b;
        }
        Block* b = slots_[deliver_ % slots_.size()];
        if (b && b->seq == deliver_) {
            slots_[deliver_ % slots_.size()] = nullptr;
            ++deliver_;
            b->end = false;
            return b;
        }
        if (walkReads_ && canClaim()) {
            readOne(lock);
            continue;
        }
        const uint64_t seen = reads_.load(std::memory_order_acquire);
        lock.unlock();
        spinWhile(reads_, seen);
        lock.lock();
        if (reads_.load(std::memory_order_acquire) == seen) changed_.wait(lock, [&] { return reads_.load() != seen; });
    }
}

void ReadAhead::release(Block* block) {
    bool wake;
    {
        const std::lock_guard lock(mutex_);
        free_.push_back(block);
        // The readers are woken when half the blocks are free, not for each one: a wake-up
        // per block costs more than the block's copy.
        wake = !threads_.empty() && free_.size() == blocks_.size() / 2;
    }
    if (wake) changed_.notify_all();
}

}  // namespace morvane
