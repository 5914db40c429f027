#include "ui/memo_screen.h"

#include "core/platform/codec.h"

namespace morvane::ui {
namespace {

QString decode(std::string_view bytes) {
    const std::u16string u = cp936ToUtf16(bytes);
    return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

}  // namespace

MemoScreen::MemoScreen(QPlainTextEdit& memo, PanelStatusBar& bar) : view_(memo), bar_(bar) {
    shownRevision_ = text_.revision() - 1;
    present();
}

void MemoScreen::showText() {
    if (shownRevision_ == text_.revision()) return;
    // One decode and one assignment for the whole text: the document splits it into
    // blocks itself (CR LF, lone CR and lone LF each end one).
    view_.setPlainText(decode(text_.text()));
    view_.document()->setModified(false);
    shownRevision_ = text_.revision();
}

void MemoScreen::showNow() {
    showText();
    view_.viewport()->repaint();
}

void MemoScreen::takeUserEdit() {
    if (!view_.document()->isModified()) return;
    text_.setText(memoBytes(view_));
    view_.document()->setModified(false);
    shownRevision_ = text_.revision();
}

void MemoScreen::present() {
    showText();
    for (int i = 0; i < StatusPanels::kCount; ++i) {
        const StatusPanel& p = panels_[i];
        bar_.setPanel(i, decode(p.text), p.width);
    }
}

std::string memoBytes(const QPlainTextEdit& memo) {
    // The raw text keeps what the user typed (a no-break space stays one); blocks are
    // parted by U+2029, and Shift+Enter leaves U+2028 inside a block: both are line breaks.
    const QString raw = memo.document()->toRawText();
    std::u16string u;
    u.reserve(static_cast<size_t>(raw.size()) + static_cast<size_t>(memo.document()->blockCount()));
    for (const QChar c : raw) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            u.append(u"\r\n");
        else
            u.push_back(c.unicode());
    }
    return utf16ToCp936(u);
}

}  // namespace morvane::ui
