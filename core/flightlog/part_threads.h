#pragma once
// The threads beside the calling one in a read in parts (text or binary): they share the
// read's lock, its signal, its stop flag and its first failure, which the calling thread
// throws once it sees it.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

#include "core/flightlog/log_lines.h"
#include "core/platform/spread_thread.h"

namespace morvane {

class PartThreads {
public:
    PartThreads(std::mutex& mutex, std::condition_variable& changed, std::atomic<bool>& stop, std::exception_ptr& failure)
        : mutex_(mutex), changed_(changed), stop_(stop), failure_(failure) {}
    // Stops and joins the threads however the calling thread leaves, a progress call's
    // exception among the ways.
    ~PartThreads();
    PartThreads(const PartThreads&) = delete;
    PartThreads& operator=(const PartThreads&) = delete;

    // Starts up to count threads, each running work; a failure in it is fail()'s. Where no
    // more can be started (a tight address-space limit), those started and the calling
    // thread do the rest.
    void start(size_t count, const std::function<void()>& work);
    // Keeps the exception being handled, unless one is kept already, and stops every thread.
    void fail();
    void stopAll();

private:
    std::mutex& mutex_;
    std::condition_variable& changed_;
    std::atomic<bool>& stop_;
    std::exception_ptr& failure_;
    std::vector<SpreadThread> threads_;
};

// Tells onProgress each multiple of kReadProgressEvery above before up to linesRead: the
// lines of a part just joined, in order, each multiple once.
void tellJoinedProgress(int64_t before, int64_t linesRead, const ReadProgress& onProgress);

}  // namespace morvane
