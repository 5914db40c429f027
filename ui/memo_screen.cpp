#include "ui/memo_screen.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

#include "core/platform/codec.h"

namespace morvane::ui {
namespace {

// A long text goes into the document in pieces of about this many bytes, each ending just
// after an LF (a byte that never stands inside a double-byte character, and after which no
// CR can pair with it): neither a decoded copy of the whole text nor Qt's own working
// copies of it are then held beside the document at once.
constexpr size_t kShowPiece = size_t{1} << 20;

// Where the piece that starts at `at` ends: just after the first LF from kShowPiece bytes on.
size_t pieceEnd(std::string_view bytes, size_t at) {
    if (bytes.size() - at <= kShowPiece) return bytes.size();
    const size_t lf = bytes.find('\n', at + kShowPiece - 1);
    return lf == std::string_view::npos ? bytes.size() : lf + 1;
}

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
    // The document splits the text into blocks itself (CR LF, lone CR and lone LF each end
    // one). setPlainText with the first piece also resets the cursor, the undo history and
    // the scrolling; the other pieces follow at the end, as one edit without undo.
    const std::string_view bytes = text_.text();
    size_t at = pieceEnd(bytes, 0);
    view_.setPlainText(decode(bytes.substr(0, at)));
    if (at < bytes.size()) {
        QTextDocument* doc = view_.document();
        const bool undo = doc->isUndoRedoEnabled();
        doc->setUndoRedoEnabled(false);
        QTextCursor cursor(doc);
        cursor.movePosition(QTextCursor::End);
        cursor.beginEditBlock();
        for (size_t end; at < bytes.size(); at = end) {
            end = pieceEnd(bytes, at);
            cursor.insertText(decode(bytes.substr(at, end - at)));
        }
        cursor.endEditBlock();
        doc->setUndoRedoEnabled(undo);
        view_.moveCursor(QTextCursor::Start);
    }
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
