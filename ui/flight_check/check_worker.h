#pragma once
// Runs the flight check on one worker thread and hands the outcome back on the UI thread.
// Progress reaches the UI thread coalesced (the latest count, never a queue of them); a
// cancel sets the flag that the check polls.
#include <QObject>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

#include "ui/flight_check/flight_check_calls.h"

namespace morvane::ui {

class CheckWorker : public QObject {
public:
    using Work = std::function<CheckOutcome(const check::CheckProgress&)>;

    explicit CheckWorker(QObject* parent = nullptr);
    // Cancels a running check and waits for its thread.
    ~CheckWorker() override;

    // Starts work on the worker thread; false (and nothing started) while one is running.
    bool start(Work work);
    void cancel() { cancel_.store(true); }
    bool running() const { return running_; }

    // Called on the UI thread.
    std::function<void(int done, int total)> onProgress;
    std::function<void(CheckOutcome)> onDone;
    std::function<void(std::exception_ptr)> onFailed;
    std::function<void()> onCancelled;

private:
    void postProgress(int done, int total);
    void finish();

    std::thread thread_;
    std::atomic<bool> cancel_{false};
    std::atomic<int> done_{0}, total_{0};
    std::atomic<bool> progressPosted_{false};
    bool running_ = false;
    // Written by the worker before it posts finish(); read on the UI thread after the join.
    CheckOutcome outcome_;
    std::exception_ptr failure_;
    bool cancelled_ = false;
};

}  // namespace morvane::ui
