#pragma once
// The frame of a work run on one worker thread with its outcome handed back on the UI thread:
// progress reaches the UI thread coalesced (the latest count, never a queue of them), a
// cancel sets the flag that the work polls, and the destructor cancels and waits.
#include <QObject>

#include <atomic>
#include <exception>
#include <functional>
#include <optional>
#include <thread>
#include <utility>

namespace morvane::ui {

template <class Outcome>
class WorkerThread : public QObject {
public:
    // The work on the worker thread: its outcome, or nullopt when a cancel ended it without one.
    using Body = std::function<std::optional<Outcome>(const std::atomic<bool>& cancel, const std::function<void(int, int)>& progress)>;

    explicit WorkerThread(QObject* parent) : QObject(parent) {}
    ~WorkerThread() override {
        cancel_.store(true);
        if (thread_.joinable()) thread_.join();
    }

    void cancel() { cancel_.store(true); }
    bool running() const { return running_; }

    // Called on the UI thread.
    std::function<void(int done, int total)> onProgress;
    std::function<void(Outcome)> onDone;
    std::function<void(std::exception_ptr)> onFailed;
    std::function<void()> onCancelled;  // a work that ended by a cancel without an outcome

protected:
    // Starts body on the worker thread; false (and nothing started) while one is running.
    bool startBody(Body body) {
        if (running_) return false;
        if (thread_.joinable()) thread_.join();
        running_ = true;
        cancel_.store(false);
        outcome_.reset();
        failure_ = nullptr;
        thread_ = std::thread([this, body = std::move(body)] {
            try {
                outcome_ = body(cancel_, [this](int done, int total) { postProgress(done, total); });
            } catch (...) {
                failure_ = std::current_exception();
            }
            QMetaObject::invokeMethod(this, [this] { finish(); }, Qt::QueuedConnection);
        });
        return true;
    }

private:
    void postProgress(int done, int total) {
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

    void finish() {
        thread_.join();
        running_ = false;
        // Copies: a handler may start the next work and set new handlers while it runs.
        if (failure_) {
            if (const auto failed = onFailed) failed(failure_);
        } else if (!outcome_) {
            if (const auto cancelled = onCancelled) cancelled();
        } else if (const auto done = onDone) {
            Outcome outcome = std::move(*outcome_);
            outcome_.reset();
            done(std::move(outcome));
        }
    }

    std::thread thread_;
    std::atomic<bool> cancel_{false};
    std::atomic<int> done_{0}, total_{0};
    std::atomic<bool> progressPosted_{false};
    bool running_ = false;
    // Written by the worker before it posts finish(); read on the UI thread after the join.
    std::optional<Outcome> outcome_;
    std::exception_ptr failure_;
};

}  // namespace morvane::ui
