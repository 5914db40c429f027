#include "ui/memo_screen.h"

#include <QElapsedTimer>
#include <QPlainTextDocumentLayout>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

#include "core/texts.h"
#include "ui/cp936_text.h"

namespace morvane::ui {
namespace {

// A long text goes into the document in pieces of about this many bytes, each ending just
// after an LF (a byte that never stands inside a double-byte character, and after which no
// CR can pair with it): neither a decoded copy of the whole text nor Qt's own working
// copies of it are then held beside the document at once.
constexpr size_t kShowPiece = size_t{1} << 20;

// Set on a document that the primer laid out (MemoScreen::emptyDocument).
constexpr const char* kPrimed = "morvanePrimed";

// While a long text goes in, panel 0 tells the share shown at least this often.
constexpr qint64 kShowShareEveryMs = 200;

// Where the piece that starts at `at` ends: just after the first LF from kShowPiece bytes on.
size_t pieceEnd(std::string_view bytes, size_t at) {
    if (bytes.size() - at <= kShowPiece) return bytes.size();
    const size_t lf = bytes.find('\n', at + kShowPiece - 1);
    return lf == std::string_view::npos ? bytes.size() : lf + 1;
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
    // the scrolling; the other pieces follow at the end.
    const std::string_view bytes = text_.text();
    const size_t at = pieceEnd(bytes, 0);
    view_.setPlainText(fromCp936(bytes.substr(0, at)));
    if (at < bytes.size()) showRest(bytes, at);
    view_.document()->setModified(false);
    shownRevision_ = text_.revision();
}

void MemoScreen::showRest(std::string_view bytes, size_t at) {
    // The first lines are drawn at once; then each piece is an edit of its own, so that the
    // document's layout takes it as it comes, and panel 0 tells the share shown often
    // enough that the window never looks frozen. No event is handled meanwhile.
    view_.viewport()->repaint();
    QTextDocument* doc = view_.document();
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    QElapsedTimer sinceShown;
    sinceShown.start();
    for (size_t end; at < bytes.size(); at = end) {
        end = pieceEnd(bytes, at);
        cursor.insertText(fromCp936(bytes.substr(at, end - at)));
        if (sinceShown.elapsed() >= kShowShareEveryMs) {
            const int percent = static_cast<int>(100 * end / bytes.size());
            bar_.setPanel(0, fromCp936(texts::showProgress(percent)), bar_.panelWidth(0));
            bar_.repaint();
            view_.verticalScrollBar()->repaint();
            sinceShown.restart();
        }
    }
    doc->setUndoRedoEnabled(undo);
    view_.moveCursor(QTextCursor::Start);
    showPanels();
}

void MemoScreen::showNow() {
    showText();
    view_.viewport()->repaint();
}

void MemoScreen::takeUserEdit() {
    if (running() || !view_.document()->isModified()) return;
    text_.setText(memoBytes(view_));
    view_.document()->setModified(false);
    shownRevision_ = text_.revision();
}

void MemoScreen::present() {
    showText();
    showPanels();
}

void MemoScreen::showPanels() {
    for (int i = 0; i < StatusPanels::kCount; ++i) {
        const StatusPanel& p = panels_[i];
        bar_.setPanel(i, fromCp936(p.text), p.width);
    }
}

namespace {

// A document that the text area can show: plain text layout, no undo records of its filling.
std::unique_ptr<QTextDocument> plainDocument(const QFont& font) {
    auto doc = std::make_unique<QTextDocument>();
    doc->setDocumentLayout(new QPlainTextDocumentLayout(doc.get()));
    doc->setDefaultFont(font);
    return doc;
}

}  // namespace

bool fillDocument(QTextDocument& doc, std::string_view bytes, const std::atomic<bool>& stop) {
    doc.setUndoRedoEnabled(false);
    QTextCursor cursor(&doc);
    cursor.beginEditBlock();
    for (size_t at = 0, end; at < bytes.size(); at = end) {
        if (stop.load()) {
            cursor.endEditBlock();
            return false;
        }
        end = pieceEnd(bytes, at);
        cursor.insertText(fromCp936(bytes.substr(at, end - at)));
    }
    cursor.endEditBlock();
    doc.setUndoRedoEnabled(true);
    doc.setModified(false);
    return true;
}

void MemoScreen::primeAtViewWidth(QTextDocument& doc) {
    if (!primer_) {
        primer_ = std::make_unique<QPlainTextEdit>();
        primer_->setAttribute(Qt::WA_DontShowOnScreen);
        primer_->setLineWrapMode(view_.lineWrapMode());
        primer_->setVerticalScrollBarPolicy(view_.verticalScrollBarPolicy());
        primer_->setHorizontalScrollBarPolicy(view_.horizontalScrollBarPolicy());
        primer_->show();
    }
    primer_->setFont(view_.font());
    primer_->resize(view_.size());
    // Laid out at the primer's width, which is the text area's; the primer lets it go again.
    primer_->setDocument(&doc);
    primer_->setDocument(nullptr);
    doc.setProperty(kPrimed, true);
    primedWidth_ = view_.viewport()->width();
}

std::unique_ptr<QTextDocument> MemoScreen::emptyDocument() {
    std::unique_ptr<QTextDocument> doc = plainDocument(view_.document()->defaultFont());
    primeAtViewWidth(*doc);
    return doc;
}

void MemoScreen::followWidth() {
    // The text area lays out a primed document again only when it grows wider.
    if (view_.document()->property(kPrimed).toBool() && view_.viewport()->width() != primedWidth_)
        primeAtViewWidth(*view_.document());
}

void MemoScreen::beginRun() {
    // Kept by the text area no more (it deletes a document it owns when another one comes).
    aside_ = view_.document();
    aside_->setParent(&view_);
    std::unique_ptr<QTextDocument> steps = plainDocument(aside_->defaultFont());
    steps->setParent(&view_);
    view_.setDocument(steps.release());
}

void MemoScreen::showStep(const std::string& text, const StatusPanels& panels) {
    if (!aside_) return;
    view_.document()->setPlainText(fromCp936(text));
    view_.document()->setModified(false);
    for (int i = 0; i < StatusPanels::kCount; ++i) bar_.setPanel(i, fromCp936(panels[i].text), panels[i].width);
}

void MemoScreen::cancelRun() {
    if (!aside_) return;
    QTextDocument* steps = view_.document();
    view_.setDocument(aside_);
    aside_ = nullptr;
    delete steps;
    showPanels();
    followWidth();
}

std::string MemoScreen::adoptRun(std::string text, std::unique_ptr<QTextDocument> document, const StatusPanels& panels) {
    std::string before = text_.take();
    text_.setText(std::move(text));
    panels_ = panels;
    QTextDocument* steps = aside_ ? view_.document() : nullptr;
    if (document) {
        document->setParent(&view_);
        view_.setDocument(document.release());
        view_.document()->setModified(false);
        shownRevision_ = text_.revision();
        // A long text's document takes a while to go: after this event, not in it.
        aside_->deleteLater();
        delete steps;
    } else if (aside_) {
        view_.setDocument(aside_);
        delete steps;
    }
    aside_ = nullptr;
    present();
    followWidth();
    return before;
}

std::string memoBytes(const QPlainTextEdit& memo) {
    // The raw text keeps what the user typed (a no-break space stays one); blocks are
    // parted by U+2029, and Shift+Enter leaves U+2028 inside a block: both are line breaks.
    const QString raw = memo.document()->toRawText();
    QString text;
    text.reserve(raw.size() + memo.document()->blockCount());
    for (const QChar c : raw) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator)
            text.append(QLatin1String("\r\n"));
        else
            text.append(c);
    }
    return toCp936(text);
}

}  // namespace morvane::ui
