#pragma once
// The working text and the status panels bound to Memo1 and StatusBar1. The core's bytes
// are the truth while the user leaves the text area alone: the area (ui/text_view.h) shows
// them line by line without a copy. Once the user edits the area, the next command first
// takes its content, encoded, as the working text.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "core/screen.h"
#include "ui/panel_status_bar.h"
#include "ui/text_view.h"

namespace morvane::ui {

class MemoScreen : public Screen {
public:
    // Shows the start text and panels at once.
    MemoScreen(TextView& memo, PanelStatusBar& bar);

    WorkingText& memo() override { return text_; }
    StatusPanels& status() override { return panels_; }
    // Memo1.Refresh: the text area shows the working text and is drawn before this returns.
    // No event is handled meanwhile, so no user input reaches a running command.
    void showNow() override;

    // Before a command: take the user's edits, if any, as the working text; returns the text
    // before them (nothing when there were none).
    std::optional<std::string> takeUserEdit();
    // After a command: the text area and the panels show what it left.
    void present();
    // The working text taken out (WorkingText::take), without a copy for the text area's
    // sake: the area shows nothing until the next present().
    std::string takeText();

    // A command on a worker (ui/command_worker.h): while it runs, the text area shows lines
    // of their own with the command's steps (the wait message, the progress lines), and the
    // working text's lines wait aside, as they were.
    void beginRun();
    void showStep(const std::string& text, const StatusPanels& panels);
    // Cancelled: the working text's lines come back, and the panels as they were.
    void cancelRun();
    bool running() const { return aside_ != nullptr; }
    // Done: the command's text becomes the working text, shown by the lines split for it on
    // the worker; returns the text before the command.
    std::string adoptRun(WorkingText text, std::unique_ptr<TextLines> lines, const StatusPanels& panels);

private:
    void showText();
    void showPanels();

    TextView& view_;
    PanelStatusBar& bar_;
    WorkingText text_;
    StatusPanels panels_;
    uint64_t shownRevision_ = 0;
    std::unique_ptr<TextLines> aside_;  // the working text's lines while a command runs
};

// The text area's content as the working text's bytes: each line break becomes CR LF.
std::string memoBytes(const TextView& memo);

}  // namespace morvane::ui
