/*
 * Wraps the caller's work for the worker thread, handing it a CopyProgress with the thread's
 * cancel flag and per-photo progress callback.
 */
#include "ui/flight_check/geotag_worker.h"

namespace morvane::ui {

bool GeotagWorker::start(Work work) {
    return startBody([work = std::move(work)](const std::atomic<bool>& cancel, const std::function<void(int, int)>& progress)
                         -> std::optional<geotag::CopyRun> {
        geotag::CopyProgress p;
        p.cancel = &cancel;
        p.onPhoto = progress;
        return work(p);
    });
}

}  // namespace morvane::ui
