#include "core/flightlog/read_ahead.h"

#include <system_error>

#include "core/platform/available_cores.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace morvane {
namespace {

// Spins a little while the count is 0; about 100 microseconds at most.
void spinWhileZero(const std::atomic<size_t>& count) {
    for (int i = 0; i < 2000 && count.load(std::memory_order_acquire) == 0; ++i) {
#if defined(__x86_64__) || defined(__i386__)
        _mm_pause();
#endif
    }
}

}  // namespace

ReadAhead::ReadAhead(ByteSource& source, size_t capacity, size_t headroom, int blocks)
    : ReadAhead(source, capacity, headroom, blocks, availableCores() < 2) {}

ReadAhead::ReadAhead(ByteSource& source, size_t capacity, size_t headroom, int blocks, bool readInline)
    : source_(source), capacity_(capacity), blocks_(static_cast<size_t>(blocks)), inline_(readInline) {
    for (Block& b : blocks_) {
        b.memory = std::make_unique<unsigned char[]>(headroom + capacity);
        b.data = b.memory.get() + headroom;
        free_.push_back(&b);
    }
    freeCount_ = free_.size();
    // On one core the reader and the walk would only wait for each other: read inline.
    if (!inline_) {
        try {
            thread_ = std::thread([this] { run(); });
        } catch (const std::system_error&) {
            inline_ = true;  // no room for a thread: read inline rather than fail the read
        }
    }
}

ReadAhead::~ReadAhead() {
    {
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ReadAhead::run() {
    for (;;) {
        Block* b = nullptr;
        spinWhileZero(freeCount_);
        {
            std::unique_lock lock(mutex_);
            changed_.wait(lock, [&] { return stop_ || !free_.empty(); });
            if (stop_) return;
            b = free_.front();
            free_.pop_front();
            freeCount_ = free_.size();
        }
        try {
            b->size = source_.read(reinterpret_cast<char*>(b->data), capacity_);
            b->end = b->size == 0;
        } catch (...) {
            const std::lock_guard lock(mutex_);
            failure_ = std::current_exception();
            failed_ = true;
            changed_.notify_all();
            return;
        }
        bool wake;
        {
            const std::lock_guard lock(mutex_);
            filled_.push_back(b);
            filledCount_ = filled_.size();
            wake = filled_.size() == 1 || b->end;
        }
        if (wake) changed_.notify_all();
        if (b->end) return;
    }
}

ReadAhead::Block* ReadAhead::next() {
    if (inline_) {
        // The walk holds two blocks at most, so one of the others is free.
        Block* b = free_.front();
        free_.pop_front();
        b->size = source_.read(reinterpret_cast<char*>(b->data), capacity_);
        b->end = b->size == 0;
        return b;
    }
    spinWhileZero(filledCount_);
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return !filled_.empty() || failed_; });
    if (filled_.empty()) std::rethrow_exception(failure_);
    Block* b = filled_.front();
    filled_.pop_front();
    filledCount_ = filled_.size();
    return b;
}

void ReadAhead::release(Block* block) {
    if (inline_) {
        free_.push_back(block);
        return;
    }
    bool wake;
    {
        const std::lock_guard lock(mutex_);
        free_.push_back(block);
        freeCount_ = free_.size();
        // The reader is woken when half the blocks are free, not for each one: a wake-up
        // per block costs more than the block's copy.
        wake = free_.size() == blocks_.size() / 2;
    }
    if (wake) changed_.notify_all();
}

}  // namespace morvane
