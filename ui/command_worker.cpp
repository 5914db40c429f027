#include "ui/command_worker.h"

#include <QMetaObject>
#include <QThread>

#include <utility>

#include "core/step_pause.h"

namespace morvane::ui {
namespace {

// Thrown at a step once a cancel is asked for; the work's own catches put their state back.
struct Cancelled {};

// A text up to this size at a step (the wait message and the progress lines) is shown
// while the work goes on; a larger one is the work's own business until it ends.
constexpr size_t kStepTextLimit = size_t{64} << 10;

class StepScreen : public Screen {
public:
    StepScreen(WorkingText text, StatusPanels panels, const std::atomic<bool>& cancel, QObject& context,
               CommandWorker::OnStep& onStep)
        : text_(std::move(text)), panels_(std::move(panels)), cancel_(cancel), context_(context), onStep_(onStep) {}

    WorkingText& memo() override { return text_; }
    StatusPanels& status() override { return panels_; }
    void showNow() override {
        if (cancel_.load()) throw Cancelled{};
        if (text_.text().size() <= kStepTextLimit)
            QMetaObject::invokeMethod(
                &context_, [onStep = onStep_, text = text_.text(), panels = panels_] { onStep(text, panels); },
                Qt::QueuedConnection);
        pauseAtStep();
        if (cancel_.load()) throw Cancelled{};
    }

private:
    WorkingText text_;
    StatusPanels panels_;
    const std::atomic<bool>& cancel_;
    QObject& context_;
    CommandWorker::OnStep& onStep_;
};

}  // namespace

CommandWorker::CommandWorker(QObject& context, Start start, Work work, OnStep onStep, OnEnd onEnd) {
    thread_.reset(QThread::create([this, &context, start = std::move(start), work = std::move(work),
                                   onStep = std::move(onStep), onEnd = std::move(onEnd)]() mutable {
        auto outcome = std::make_shared<CommandOutcome>();
        outcome->survey = std::move(start.survey);
        StepScreen screen(std::move(start.text), std::move(start.panels), cancel_, context, onStep);
        try {
            work(outcome->survey, screen);
        } catch (const Cancelled&) {
            outcome->cancelled = true;
        } catch (...) {
            outcome->failure = std::current_exception();
        }
        if (outcome->cancelled || cancel_.load()) {
            outcome = std::make_shared<CommandOutcome>();
            outcome->cancelled = true;
        } else {
            outcome->lines = std::make_unique<TextLines>(screen.memo().shared());
            outcome->text = std::exchange(screen.memo(), WorkingText());
            outcome->panels = screen.status();
        }
        QMetaObject::invokeMethod(&context, [onEnd = std::move(onEnd), outcome] { onEnd(outcome); }, Qt::QueuedConnection);
    }));
    thread_->start();
}

CommandWorker::~CommandWorker() {
    cancel();
    thread_->wait();
}

}  // namespace morvane::ui
