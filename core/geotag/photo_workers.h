#pragma once
// Photos prepared on several cores at once. Each photo's work touches only its own file and
// its own outcome; the order in which the prepared photos then take their names stays the
// caller's, on its own thread.
#include <cstddef>
#include <functional>

namespace morvane::geotag {

// How many threads forEachPhoto uses for count photos: a few of the cores this process may
// run on (the disk, not the cores, bounds the work beyond that), at least 1.
unsigned photoWorkers(size_t count);

// work(item, worker) once for every item of [0, count), on photoWorkers(count) threads, this
// one among them; worker (< photoWorkers(count)) picks that thread's buffers. The first
// exception a work throws is rethrown here once every thread has stopped; no new item starts
// after it.
void forEachPhoto(size_t count, const std::function<void(size_t item, unsigned worker)>& work);

}  // namespace morvane::geotag
