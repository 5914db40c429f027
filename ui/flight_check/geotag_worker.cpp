#include "ui/flight_check/geotag_worker.h"

namespace morvane::ui {

GeotagWorker::GeotagWorker(QObject* parent) : QObject(parent) {}

GeotagWorker::~GeotagWorker() {
    cancel_.store(true);
    if (thread_.joinable()) thread_.join();
}

bool GeotagWorker::start(Work work) {
    if (running_) return false;
    if (thread_.joinable()) thread_.join();
    running_ = true;
    cancel_.store(false);
    run_ = {};
    failure_ = nullptr;
    thread_ = std::thread([this, work = std::move(work)] {
        geotag::CopyProgress progress;
        progress.cancel = &cancel_;
        progress.onPhoto = [this](int done, int total) {
            done_.store(done);
            total_.store(total);
            if (progressPosted_.exchange(true)) return;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    progressPosted_.store(false);
                    if (running_ && onProgress) onProgress(done_.load(), total_.load());
                },
                Qt::QueuedConnection);
        };
        try {
            run_ = work(progress);
        } catch (...) {
            failure_ = std::current_exception();
        }
        QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
    });
    return true;
}

void GeotagWorker::finish() {
    thread_.join();
    running_ = false;
    // Copies: a handler may start the next run and set new handlers while it runs.
    if (failure_) {
        if (const auto failed = onFailed) failed(failure_);
    } else if (const auto done = onDone) {
        done(std::move(run_));
    }
}

}  // namespace morvane::ui
