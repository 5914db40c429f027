#include "core/geotag/photo_workers.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "core/platform/available_cores.h"

namespace morvane::geotag {
namespace {

// Past four, the photos of a batch wait on the page cache and the disk, not on the cores.
constexpr size_t kMostWorkers = 4;

}  // namespace

unsigned photoWorkers(size_t count) {
    return static_cast<unsigned>(std::max<size_t>(1, std::min({availableCores(), kMostWorkers, count})));
}

void forEachPhoto(size_t count, const std::function<void(size_t item, unsigned worker)>& work) {
    std::atomic<size_t> next{0};
    std::atomic<bool> failed{false};
    std::exception_ptr failure;
    std::mutex failureMutex;
    const auto drain = [&](unsigned worker) {
        try {
            for (size_t i; !failed.load() && (i = next.fetch_add(1)) < count;) work(i, worker);
        } catch (...) {
            const std::lock_guard lock(failureMutex);
            if (!failure) failure = std::current_exception();
            failed.store(true);
        }
    };
    std::vector<std::thread> helpers;
    for (unsigned w = 1; w < photoWorkers(count); ++w) {
        try {
            helpers.emplace_back(drain, w);
        } catch (const std::system_error&) {
            break;  // no room for another thread: those started and this one do the rest
        }
    }
    drain(0);
    for (std::thread& t : helpers) t.join();
    if (failure) std::rethrow_exception(failure);
}

}  // namespace morvane::geotag
