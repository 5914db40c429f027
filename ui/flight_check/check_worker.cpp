#include "ui/flight_check/check_worker.h"

namespace morvane::ui {

bool CheckWorker::start(Work work) {
    return startBody([work = std::move(work)](const std::atomic<bool>& cancel, const std::function<void(int, int)>& progress)
                         -> std::optional<CheckOutcome> {
        check::CheckProgress p;
        p.cancel = &cancel;
        p.onPhotos = progress;
        try {
            CheckOutcome outcome = work(p);
            // A cancel that came after the last poll still means the user no longer wants it.
            if (cancel.load()) return std::nullopt;
            return outcome;
        } catch (const check::CheckCancelled&) {
            return std::nullopt;
        } catch (...) {
            if (cancel.load()) return std::nullopt;
            throw;
        }
    });
}

}  // namespace morvane::ui
