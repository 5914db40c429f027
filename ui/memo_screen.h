#pragma once
// The working text and the status panels bound to Memo1 and StatusBar1. The core's bytes
// are the truth while the user leaves the text area alone: the area shows them decoded
// once per change. Once the user edits the area, the next command first takes its content,
// encoded, as the working text.
#include <QFont>
#include <QPlainTextEdit>
#include <QTextDocument>

#include <atomic>
#include <cstdint>
#include <memory>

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

    // A command on a worker (ui/command_worker.h): while it runs, the text area shows a
    // document of its own with the command's steps (the wait message, the progress lines),
    // and the working text's document waits aside, as it was.
    void beginRun();
    void showStep(const std::string& text, const StatusPanels& panels);
    // Cancelled: the working text's document comes back, and the panels as they were.
    void cancelRun();
    bool running() const { return aside_ != nullptr; }
    // Done: the command's text becomes the working text, shown by the document built for it
    // off-screen; returns the text before the command.
    std::string adoptRun(std::string text, std::unique_ptr<QTextDocument> document, const StatusPanels& panels);
    // An empty document for a worker to fill (fillDocument), laid out for the text area's
    // width already: the text area then takes it without laying out every line again.
    std::unique_ptr<QTextDocument> emptyDocument();
    // After the text area's width changed: a handed-over document wraps at the new width.
    void followWidth();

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
    QTextDocument* aside_ = nullptr;  // the working text's document while a command runs
    // Never shown. A document laid out for it first is one that the text area, taking it,
    // does not lay out again (it does so only for a document it was the first to show).
    std::unique_ptr<QPlainTextEdit> primer_;
    int primedWidth_ = 0;  // the width the primer laid out at last
    void primeAtViewWidth(QTextDocument& doc);
};

// Fills an empty document (MemoScreen::emptyDocument) with the decoded bytes, in pieces so
// that no decoded copy of the whole text is held beside it, on the thread the document is
// in; all in one edit, so that no line is laid out meanwhile. False when stop was set.
bool fillDocument(QTextDocument& document, std::string_view bytes, const std::atomic<bool>& stop);

// The text area's content as the working text's bytes: each line break becomes CR LF.
std::string memoBytes(const QPlainTextEdit& memo);

}  // namespace morvane::ui
