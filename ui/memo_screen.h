#pragma once
// The working text and the status panels bound to Memo1 and StatusBar1. The core's bytes
// are the truth while the user leaves the text area alone: the area shows them decoded
// once per change. Once the user edits the area, the next command first takes its content,
// encoded, as the working text.
#include <QPlainTextEdit>

#include <cstdint>

#include "core/screen.h"
#include "ui/panel_status_bar.h"

namespace morvane::ui {

class MemoScreen : public Screen {
public:
    // Shows the start text and panels at once.
    MemoScreen(QPlainTextEdit& memo, PanelStatusBar& bar);

    WorkingText& memo() override { return text_; }
    StatusPanels& status() override { return panels_; }
    // Memo1.Refresh: the text area shows the working text and is drawn before this returns.
    // No event is handled meanwhile, so no user input reaches a running command.
    void showNow() override;

    // Before a command: take the user's edits, if any, as the working text.
    void takeUserEdit();
    // After a command: the text area and the panels show what it left.
    void present();

private:
    void showText();
    // The text after its first piece, with the share shown in panel 0 as it goes in.
    void showRest(std::string_view bytes, size_t at);
    void showPanels();

    QPlainTextEdit& view_;
    PanelStatusBar& bar_;
    WorkingText text_;
    StatusPanels panels_;
    uint64_t shownRevision_ = 0;
};

// The text area's content as the working text's bytes: each line break becomes CR LF.
std::string memoBytes(const QPlainTextEdit& memo);

}  // namespace morvane::ui
