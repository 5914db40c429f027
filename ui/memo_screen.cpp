#include "ui/memo_screen.h"

#include <optional>

#include "ui/cp936_text.h"

namespace morvane::ui {

MemoScreen::MemoScreen(TextView& memo, PanelStatusBar& bar) : view_(memo), bar_(bar) {
    shownRevision_ = text_.revision() - 1;
    present();
}

void MemoScreen::showText() {
    if (shownRevision_ == text_.revision()) return;
    // The lines share the working text's bytes: no copy, no work per line but the split.
    view_.setLines(std::make_unique<TextLines>(text_.shared()));
    shownRevision_ = text_.revision();
}

void MemoScreen::showNow() {
    showText();
    view_.viewport()->repaint();
}

std::optional<std::string> MemoScreen::takeUserEdit() {
    if (running() || !view_.isModified()) return std::nullopt;
    std::string edited = view_.lines().bytes();
    // The user's place in the text stays; the view lets the old bytes go first, so that
    // taking them copies nothing.
    const TextPos cursor = view_.lines().cursor, anchor = view_.lines().anchor;
    const int top = view_.lines().top;
    view_.setLines(nullptr);
    std::string before = text_.take();
    text_.setText(std::move(edited));
    auto shown = std::make_unique<TextLines>(text_.shared());
    shown->cursor = cursor;
    shown->anchor = anchor;
    shown->top = top;
    view_.setLines(std::move(shown));
    shownRevision_ = text_.revision();
    return before;
}

void MemoScreen::present() {
    showText();
    showPanels();
}

std::string MemoScreen::takeText() {
    view_.setLines(nullptr);
    return text_.take();
}

void MemoScreen::showPanels() {
    for (int i = 0; i < StatusPanels::kCount; ++i) {
        const StatusPanel& p = panels_[i];
        bar_.setPanel(i, fromCp936(p.text), p.width);
    }
}

void MemoScreen::beginRun() { aside_ = view_.takeLines(); }

void MemoScreen::showStep(const std::string& text, const StatusPanels& panels) {
    if (!aside_) return;
    view_.setLines(std::make_unique<TextLines>(std::make_shared<const std::string>(text)));
    for (int i = 0; i < StatusPanels::kCount; ++i) bar_.setPanel(i, fromCp936(panels[i].text), panels[i].width);
}

void MemoScreen::cancelRun() {
    if (!aside_) return;
    view_.setLines(std::move(aside_));
    showPanels();
}

std::string MemoScreen::adoptRun(WorkingText text, std::unique_ptr<TextLines> lines, const StatusPanels& panels) {
    // The old text's lines go first, so that taking the old text copies nothing.
    aside_.reset();
    view_.setLines(nullptr);
    std::string before = text_.take();
    text_ = std::move(text);
    panels_ = panels;
    view_.setLines(lines ? std::move(lines) : std::make_unique<TextLines>(text_.shared()));
    shownRevision_ = text_.revision();
    showPanels();
    return before;
}

std::string memoBytes(const TextView& memo) { return memo.lines().bytes(); }

}  // namespace morvane::ui
