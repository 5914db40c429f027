// A working text longer than one of the pieces in which it goes into Memo1 shows exactly as
// one setPlainText of the whole text would show it: the same blocks and characters, the
// cursor at the start, no undo step, not modified.
#include <QPlainTextEdit>
#include <QTest>
#include <QTextDocument>

#include <string>

#include "core/platform/codec.h"
#include "ui/memo_screen.h"
#include "ui/panel_status_bar.h"

class MemoLargeTextTest : public QObject {
    Q_OBJECT

    // Double-byte characters and line breaks of every kind, lines of varying length, a
    // dozen megabytes in all: a piece that ended at any other place than after an LF would
    // cut a character or a CR LF apart somewhere.
    static std::string mixedText() {
        const std::string cjk = morvane::utf8ToCp936("照");
        const char* const breaks[] = {"\r\n", "\n", "\r", "\n\r", "\r\r\n"};
        std::string t;
        for (int i = 0; t.size() < (12u << 20); ++i) {
            for (int k = 0; k < 1 + i % 89; ++k) t += cjk;
            t += i % 7 == 0 ? "\xFF\r\n" : breaks[i % 5];
        }
        return t;
    }

private slots:
    void showsAsOneSetPlainText() {
        QPlainTextEdit memo;
        morvane::ui::PanelStatusBar bar;
        morvane::ui::MemoScreen screen(memo, bar);
        const std::string text = mixedText();
        screen.memo().setText(text);
        screen.status().setText(0, "291/6");
        screen.present();
        // Panel 0 told the share shown while the text went in; it ends with its own text.
        QCOMPARE(bar.panelText(0), QStringLiteral("291/6"));

        QPlainTextEdit whole;
        const std::u16string u = morvane::cp936ToUtf16(text);
        whole.setPlainText(QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size())));

        QCOMPARE(memo.document()->blockCount(), whole.document()->blockCount());
        QVERIFY(memo.document()->toRawText() == whole.document()->toRawText());
        QCOMPARE(memo.textCursor().position(), 0);
        QVERIFY(!memo.document()->isUndoAvailable());
        QVERIFY(!memo.document()->isModified());
        // Bytes that the code page cannot decode come back as they were.
        QVERIFY(morvane::ui::memoBytes(memo) == morvane::ui::memoBytes(whole));
    }
};

QTEST_MAIN(MemoLargeTextTest)
#include "memo_large_text_test.moc"
