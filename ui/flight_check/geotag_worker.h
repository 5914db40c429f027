#pragma once
// Runs the geotagging (its dry run or its writing) on one worker thread and hands the
// outcome back on the UI thread (worker_thread.h); a cancel stops the writing between two
// photos, and the run's outcome says so.
#include <functional>

#include "core/geotag/copy_runner.h"
#include "ui/flight_check/worker_thread.h"

namespace morvane::ui {

class GeotagWorker : public WorkerThread<geotag::CopyRun> {
public:
    using Work = std::function<geotag::CopyRun(const geotag::CopyProgress&)>;

    // The destructor cancels the writing and waits for its thread: the copies written so far are whole.
    explicit GeotagWorker(QObject* parent = nullptr) : WorkerThread(parent) {}

    bool start(Work work);
};

}  // namespace morvane::ui
