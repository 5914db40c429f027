/*
 * Runs copies of the caller's work on helper threads, parks the first exception for the calling
 * thread, and reports progress for joined parts.
 */
#include "core/flightlog/part_threads.h"

#include <system_error>

namespace morvane {

PartThreads::~PartThreads() {
    stopAll();
    // Joined here because the threads still use this object and the caller's state.
    for (SpreadThread& t : threads_) t.join();
}

void PartThreads::start(size_t count, const std::function<void()>& work) {
    for (size_t i = 0; i < count; ++i) {
        try {
            // Each on another core than the calling thread, which walks parts of its own.
            threads_.emplace_back([this, work] {
                try {
                    work();
                } catch (...) {
                    fail();
                }
            });
        } catch (const std::system_error&) {
            break;
        }
    }
}

void PartThreads::fail() {
    const std::lock_guard lock(mutex_);
    // Non-null only inside a catch block, so call this from a handler.
    if (!failure_) failure_ = std::current_exception();
    stop_ = true;
    changed_.notify_all();
}

void PartThreads::stopAll() {
    {
        // Under the lock, a waiter cannot miss the change between its check and its sleep.
        const std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
}

void tellJoinedProgress(int64_t before, int64_t linesRead, const ReadProgress& onProgress) {
    if (!onProgress) return;
    // Were the step 100, before 250 and linesRead 420 would report 300 and 400.
    for (int64_t n = (before / kReadProgressEvery + 1) * kReadProgressEvery; n <= linesRead; n += kReadProgressEvery)
        onProgress(n);
}

}  // namespace morvane
