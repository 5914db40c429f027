#pragma once
// Runs the flight check on one worker thread and hands the outcome back on the UI thread
// (worker_thread.h); a cancel, or the check's own stop at one, ends it with onCancelled.
#include <functional>

#include "ui/flight_check/flight_check_calls.h"
#include "ui/flight_check/worker_thread.h"

namespace morvane::ui {

class CheckWorker : public WorkerThread<CheckOutcome> {
public:
    using Work = std::function<CheckOutcome(const check::CheckProgress&)>;

    explicit CheckWorker(QObject* parent = nullptr) : WorkerThread(parent) {}

    // Starts work on the worker thread; false (and nothing started) while one is running.
    bool start(Work work);
};

}  // namespace morvane::ui
