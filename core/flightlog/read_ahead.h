#pragma once
// Reading a source ahead on a thread of its own, so that the copy out of the page cache
// and the walk over the messages run at the same time (the walk over a binary log's
// headers takes about as long as the copy). The blocks come back in order; each has room
// before its data for the unfinished bytes of the block before it.
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "core/platform/input_file.h"

namespace morvane {

class ReadAhead {
public:
    struct Block {
        std::unique_ptr<unsigned char[]> memory;  // headroom, then capacity bytes
        unsigned char* data = nullptr;
        size_t size = 0;
        bool end = false;  // the source has no more bytes after this block
    };

    // Reads on a thread of its own where a second core is there, else inline in next().
    ReadAhead(ByteSource& source, size_t capacity, size_t headroom, int blocks = 8);
    ReadAhead(ByteSource& source, size_t capacity, size_t headroom, int blocks, bool readInline);
    ~ReadAhead();  // stops the reader and waits for it
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The next block in order; rethrows the reader's failure where it happened.
    Block* next();
    // Hands a block back for reuse once its bytes are no longer needed.
    void release(Block* block);

private:
    void run();

    ByteSource& source_;
    size_t capacity_;
    std::vector<Block> blocks_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Block*> free_, filled_;
    // The sizes of free_ and filled_, for a short spin before a wait: a block takes some
    // microseconds either way, and a wake-up from a wait costs more than that here.
    std::atomic<size_t> freeCount_{0}, filledCount_{0};
    std::exception_ptr failure_;
    bool failed_ = false;
    bool stop_ = false;
    bool inline_;
    std::thread thread_;
};

}  // namespace morvane
