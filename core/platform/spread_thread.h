#pragma once
// A thread started on another core than the calling thread's. Left to itself the scheduler
// may queue a new thread behind its busy creator, on the creator's core, and move it only
// when a balancing pass comes round (1-3 ms seen on a virtual machine); a read in parts then
// runs two threads on one core while another idles. The new thread may go anywhere once it
// runs, and a wake-up brings it back to the core where it last ran while that core is idle.
#include <functional>
#include <memory>

namespace morvane {

class SpreadThread {
public:
    // Starts work; throws std::system_error where no thread can be started (a tight
    // address-space limit). An exception that leaves work ends the program, as std::thread's.
    explicit SpreadThread(std::function<void()> work);
    SpreadThread(SpreadThread&&) noexcept;
    SpreadThread& operator=(SpreadThread&&) = delete;
    SpreadThread(const SpreadThread&) = delete;
    // Joins it.
    ~SpreadThread();

    void join();

private:
    struct Started;
    static void* run(void* started);
    std::unique_ptr<Started> started_;
};

}  // namespace morvane
