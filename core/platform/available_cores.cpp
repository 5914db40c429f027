/*
 * Counts the CPUs in the calling thread's affinity mask, falling back to the standard library's
 * hint.
 */
#include "core/platform/available_cores.h"

#include <sched.h>

#include <thread>

namespace morvane {

size_t availableCores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return static_cast<size_t>(n);
    }
    // The mask call fails where the kernel's mask outgrows cpu_set_t; a hint of 0 means unknown,
    // hence 1.
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? n : 1;
}

}  // namespace morvane
