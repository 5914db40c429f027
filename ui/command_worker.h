#pragma once
// A command's core work on a thread of its own, so that the window stays alive while it
// runs. The work gets its own copies of the survey, the working text and the status panels,
// so that nothing the window holds changes before the work is done and handed back, and a
// cancel leaves everything as it was. Each step of the work (the wait message, each progress
// line) is handed to the window to show, and is where a cancel stops it. When the core work
// has ended, the text's lines for the text area are split on the same thread, and the whole
// outcome comes back to the window's thread in one piece.
#include <QObject>
#include <QThread>

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "core/screen.h"
#include "core/survey/survey.h"
#include "ui/text_lines.h"

namespace morvane::ui {

// What a command left, for the window to take over; nothing of it when cancelled.
struct CommandOutcome {
    bool cancelled = false;
    Survey survey;
    WorkingText text;  // still sharing its bytes with the lines as read, when it does
    StatusPanels panels;
    std::unique_ptr<TextLines> lines;  // the text's lines, for the text area
    std::exception_ptr failure;               // the failure to show once the outcome is shown
};

class CommandWorker {
public:
    using Work = std::function<void(Survey&, Screen&)>;
    struct Start {
        Survey survey;
        WorkingText text;  // shares the window's bytes until the work changes them
        StatusPanels panels;
    };
    // onStep and onEnd run in context's thread, in the order of the steps; onEnd last.
    using OnStep = std::function<void(const std::string& text, const StatusPanels& panels)>;
    using OnEnd = std::function<void(std::shared_ptr<CommandOutcome>)>;

    CommandWorker(QObject& context, Start start, Work work, OnStep onStep, OnEnd onEnd);
    // Cancels the work and waits for its thread.
    ~CommandWorker();
    CommandWorker(const CommandWorker&) = delete;
    CommandWorker& operator=(const CommandWorker&) = delete;

    // The work stops at its next step; its outcome comes back cancelled.
    void cancel() { cancel_.store(true); }
    bool cancelled() const { return cancel_.load(); }

private:
    std::atomic<bool> cancel_{false};
    std::unique_ptr<QThread> thread_;
};

}  // namespace morvane::ui
