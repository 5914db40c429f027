#pragma once
// How many cores this process may run on: the cores of its affinity mask (taskset, a
// container's limit), not the machine's.
#include <cstddef>

namespace morvane {

// At least 1.
size_t availableCores();

}  // namespace morvane
