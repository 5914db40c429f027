/*
 * Keeps the pause in one process-wide atomic, so that one thread may set it while another runs a
 * command; relaxed order suffices, as no other data hangs on it.
 */
#include "core/step_pause.h"

#include <atomic>
#include <thread>

namespace morvane {
namespace {

std::atomic<long long> pauseMs{0};

}  // namespace

void setStepPause(std::chrono::milliseconds pause) { pauseMs.store(pause.count(), std::memory_order_relaxed); }

std::chrono::milliseconds stepPause() { return std::chrono::milliseconds(pauseMs.load(std::memory_order_relaxed)); }

void pauseAtStep() {
    const long long ms = pauseMs.load(std::memory_order_relaxed);
    if (ms > 0) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace morvane
