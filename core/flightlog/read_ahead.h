#pragma once
// Reading a source ahead on threads of their own, so that the copy out of the page cache
// and the walk over the messages run at the same time (the walk over a binary log's
// headers takes about as long as the copy). The blocks come back in order; each has room
// before its data for the unfinished bytes of the block before it.
//
// A source read at offsets (a regular file) is read by two threads where the cores are
// there, and the walk, rather than wait for the block it needs, reads a block itself: the
// copy, which one thread cannot do faster than the walk, then runs on every core there is.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "core/platform/input_file.h"
#include "core/platform/spread_thread.h"

namespace morvane {

class ReadAhead {
public:
    struct Block {
        std::unique_ptr<unsigned char[]> memory;  // headroom, then capacity bytes
        unsigned char* data = nullptr;
        size_t size = 0;
        bool end = false;  // the source has no more bytes after this block
        uint64_t seq = 0;  // its place in the order
    };

    // Reads on a thread of its own where a second core is there, else inline in next().
    ReadAhead(ByteSource& source, size_t capacity, size_t headroom, int blocks = 8);
    ReadAhead(ByteSource& source, size_t capacity, size_t headroom, int blocks, bool readInline);
    // The source's bytes from offset `at` on, read at offsets (source.readsAt()): by up to
    // `readers` threads beside the walk's own reads; 0 reads inline.
    ReadAhead(ByteSource& source, size_t capacity, size_t headroom, int blocks, size_t readers, int64_t at);
    ~ReadAhead();  // stops the readers and waits for them
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next block in order; rethrows a read's failure where it happened.
    Block* next();
    // Hands a block back for reuse once its bytes are no longer needed.
    void release(Block* block);

    // How many reader threads a source read at offsets takes on this process's cores.
    static size_t readersForCores();

private:
    void start(size_t headroom, size_t readers);
    void run();
    // Claims the next block and reads it, the lock released meanwhile; needs a free block.
    void readOne(std::unique_lock<std::mutex>& lock);
    bool canClaim() const { return !free_.empty() && claim_ < endSeq_ && claim_ < failSeq_ && !stop_; }

    ByteSource& source_;
    size_t capacity_;
    std::optional<int64_t> at_;  // reads at offsets from here; else read() by one reader
    std::vector<Block> blocks_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Block*> free_;
    std::vector<Block*> slots_;  // a read block waits at seq % blocks until delivered
    uint64_t claim_ = 0;         // the next block to read
    uint64_t deliver_ = 0;       // the next block to hand to the walk
    uint64_t endSeq_ = UINT64_MAX;   // from here on, the end of the source
    uint64_t failSeq_ = UINT64_MAX;  // the first block whose read failed
    std::exception_ptr failure_;
    bool stop_ = false;
    bool walkReads_ = false;  // the walk reads blocks itself instead of waiting
    // Counts the blocks read, for a short spin before a wait: a block takes some
    // microseconds either way, and a wake-up from a wait costs more than that here.
    std::atomic<uint64_t> reads_{0};
    std::vector<SpreadThread> threads_;  // off the walk's core
};

}  // namespace morvane
