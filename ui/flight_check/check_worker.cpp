#include "ui/flight_check/check_worker.h"

namespace morvane::ui {

CheckWorker::CheckWorker(QObject* parent) : QObject(parent) {}

CheckWorker::~CheckWorker() {
    cancel_.store(true);
    if (thread_.joinable()) thread_.join();
}

bool CheckWorker::start(Work work) {
    if (running_) return false;
    if (thread_.joinable()) thread_.join();
    running_ = true;
    cancel_.store(false);
    outcome_ = {};
    failure_ = nullptr;
    cancelled_ = false;
    thread_ = std::thread([this, work = std::move(work)] {
        check::CheckProgress progress;
        progress.cancel = &cancel_;
        progress.onPhotos = [this](int done, int total) { postProgress(done, total); };
        try {
            outcome_ = work(progress);
        } catch (const check::CheckCancelled&) {
            cancelled_ = true;
        } catch (...) {
            failure_ = std::current_exception();
        }
        // A cancel that came after the last poll still means the user no longer wants it.
        if (cancel_.load()) cancelled_ = true;
        QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
    });
    return true;
}

void CheckWorker::postProgress(int done, int total) {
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
}

void CheckWorker::finish() {
    thread_.join();
    running_ = false;
    if (cancelled_) {
        outcome_ = {};
        if (onCancelled) onCancelled();
    } else if (failure_) {
        if (onFailed) onFailed(failure_);
    } else if (onDone) {
        onDone(std::move(outcome_));
    }
}

}  // namespace morvane::ui
