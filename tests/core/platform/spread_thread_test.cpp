/*
 * Checks a thread wrapper that starts its thread away from the caller's core, then lets it use
 * every core the caller may use, and joins it at the latest when destroyed. The tests read or
 * narrow the calling thread's cores, which a guard restores, and compare them with what the new
 * thread sees. Plain variables written by the thread are read only after the inner block ends,
 * since the join there makes them visible.
 */
#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>

#include <atomic>
#include <chrono>
#include <vector>

#include "core/platform/spread_thread.h"

namespace morvane {
namespace {

// The calling thread's cores, restored when the test leaves.
class CoresOfThisThread {
public:
    CoresOfThisThread() {
        CPU_ZERO(&saved_);
        ::sched_getaffinity(0, sizeof saved_, &saved_);
    }
    // The 0 stands for the calling thread, so the guard must end on the thread that made it. It
    // also restores the cores when an ASSERT leaves the test early.
    ~CoresOfThisThread() { ::sched_setaffinity(0, sizeof saved_, &saved_); }
    const cpu_set_t& saved() const { return saved_; }

private:
    cpu_set_t saved_;
};

// Spins because a sleeping thread would give up its core, and the test needs a busy creator.
void busyFor(std::chrono::milliseconds span) {
    const auto until = std::chrono::steady_clock::now() + span;
    while (std::chrono::steady_clock::now() < until) {}
}

cpu_set_t coresOf(pthread_t t) {
    cpu_set_t set;
    CPU_ZERO(&set);
    ::pthread_getaffinity_np(t, sizeof set, &set);
    return set;
}

TEST(SpreadThread, StartsOffTheCallingThreadsCoreThenMayRunOnEveryCore) {
    const CoresOfThisThread cores;
    if (CPU_COUNT(&cores.saved()) < 2) GTEST_SKIP() << "one core: nowhere else to start";
    // Left to the scheduler, a thread started by a busy thread often waits on its creator's
    // core until the creator's turn there ends.
    int onTheCallersCore = 0;
    for (int round = 0; round < 20; ++round) {
        busyFor(std::chrono::milliseconds(5));
        const int here = ::sched_getcpu();
        std::atomic<int> startedOn{-1};
        cpu_set_t runsOn;
        CPU_ZERO(&runsOn);
        {
            SpreadThread t([&] {
                runsOn = coresOf(::pthread_self());
                startedOn = ::sched_getcpu();
            });
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
            // Spins before the join: joining at once would block the caller and free its core,
            // hiding a thread that had to wait for it.
            while (startedOn < 0 && std::chrono::steady_clock::now() < until) {}
        }
        EXPECT_TRUE(CPU_EQUAL(&runsOn, &cores.saved()));
        if (startedOn == here) ++onTheCallersCore;
    }
    // Only where the calling thread itself moved between reading its core and the start.
    EXPECT_LE(onTheCallersCore, 2);
}

TEST(SpreadThread, OnOneCoreStartsThereAndKeepsIt) {
    const CoresOfThisThread cores;
    cpu_set_t one;
    CPU_ZERO(&one);
    // With a single core allowed there is no other to start on, and the thread must still run.
    CPU_SET(::sched_getcpu(), &one);
    ASSERT_EQ(::sched_setaffinity(0, sizeof one, &one), 0);
    cpu_set_t runsOn;
    bool ran = false;
    {
        SpreadThread t([&] {
            ran = true;
            runsOn = coresOf(::pthread_self());
        });
    }
    EXPECT_TRUE(ran);
    EXPECT_TRUE(CPU_EQUAL(&runsOn, &one));
}

TEST(SpreadThread, JoinsOnceWhetherJoinedOrLeftAndMoves) {
    std::atomic<int> done{0};
    std::vector<SpreadThread> threads;
    for (int i = 0; i < 4; ++i) threads.emplace_back([&] { ++done; });
    threads[0].join();
    // A second join has to do nothing, where std::thread would throw. The other three are joined
    // by clear, after being moved whenever the vector grew.
    threads[0].join();
    threads.clear();
    EXPECT_EQ(done.load(), 4);
}

}  // namespace
}  // namespace morvane
