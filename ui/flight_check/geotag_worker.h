#pragma once
// Runs the geotagging (its dry run or its writing) on one worker thread and hands the
// outcome back on the UI thread, progress coalesced as the check's worker does it; a cancel
// stops the writing between two photos.
#include <QObject>

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

#include "core/geotag/copy_runner.h"

namespace morvane::ui {

class GeotagWorker : public QObject {
public:
    using Work = std::function<geotag::CopyRun(const geotag::CopyProgress&)>;

    explicit GeotagWorker(QObject* parent = nullptr);
    // Cancels the writing and waits for its thread: the copies written so far are whole.
    ~GeotagWorker() override;

    bool start(Work work);
    void cancel() { cancel_.store(true); }
    bool running() const { return running_; }

    // Called on the UI thread.
    std::function<void(int done, int total)> onProgress;
    std::function<void(geotag::CopyRun)> onDone;
    std::function<void(std::exception_ptr)> onFailed;

private:
    void finish();

    std::thread thread_;
    std::atomic<bool> cancel_{false};
    std::atomic<int> done_{0}, total_{0};
    std::atomic<bool> progressPosted_{false};
    bool running_ = false;
    geotag::CopyRun run_;
    std::exception_ptr failure_;
};

}  // namespace morvane::ui
