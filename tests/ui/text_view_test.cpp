// Memo1's own view over the working text's lines: it splits and gives back the bytes as a
// plain text document did, and edits, selects, pastes, composes, undoes and scrolls as a
// plain text area does.
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPlainTextEdit>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTest>
#include <QTextDocument>

#include <memory>
#include <string>

#include "ui/cp936_text.h"
#include "ui/text_view.h"

using morvane::ui::TextLines;
using morvane::ui::TextPos;
using morvane::ui::TextView;

namespace {

std::shared_ptr<const std::string> shared(const QByteArray& bytes) {
    return std::make_shared<const std::string>(bytes.toStdString());
}

// What the text area gave before: the document's blocks, and its content as bytes (each
// block break, and a line separator inside a block, as CR LF).
struct DocumentView {
    int blocks;
    QString plain;
    std::string bytes;
};

DocumentView asDocument(const QByteArray& bytes) {
    QTextDocument doc;
    doc.setPlainText(morvane::ui::fromCp936(bytes.toStdString()));
    QString raw = doc.toRawText();
    QString joined;
    for (const QChar c : raw)
        joined += c == QChar::ParagraphSeparator || c == QChar::LineSeparator ? QStringLiteral("\r\n") : QString(c);
    raw.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return {doc.blockCount(), raw, morvane::ui::toCp936(joined)};
}

struct View {
    explicit View(const QString& text, QSize size = {300, 200}) {
        view.resize(size);
        view.setPlainText(text);
        view.show();
        view.setFocus();
    }
    TextView view;
};

}  // namespace

Q_DECLARE_METATYPE(TextPos)

class TextViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Morvane")); }

    void splitsAsAPlainTextDocument_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("one line") << QByteArray("CAM,1");
        QTest::newRow("final CR LF") << QByteArray("CAM,1\r\nCAM,2\r\n");
        QTest::newRow("lone LF and CR") << QByteArray("a\nb\rc\r\n");
        QTest::newRow("LF CR is two") << QByteArray("a\n\rb");
        QTest::newRow("breaks only") << QByteArray("\r\r\n\n\r");
        QTest::newRow("no characters") << QByteArray("CAM,\xff\x81,\x81\x30\xa0,ok\r\n");
        QTest::newRow("lead byte before CR") << QByteArray("\x81\r\n\xd5\r\xd5\xd5\n\xfe");
        QTest::newRow("double-byte") << QByteArray("\xd5\xd5\xc6\xac.JPG 1,2\r\n");
        // Random texts of the bytes that matter: breaks, lead bytes, trail bytes, ASCII.
        const char alphabet[] = {'a', ' ', ',', '\r', '\n', '\x81', '\xd5', '\xff', '\x30', '\xa0', '\x7f'};
        QRandomGenerator random(23);
        for (int i = 0; i < 150; ++i) {
            QByteArray bytes;
            const int n = random.bounded(40);
            for (int k = 0; k < n; ++k) bytes += alphabet[random.bounded(static_cast<int>(sizeof alphabet))];
            QTest::newRow(qPrintable(QStringLiteral("random %1").arg(i))) << bytes;
        }
    }

    // Every line, the text and the bytes given back: as the document gave them.
    void splitsAsAPlainTextDocument() {
        QFETCH(QByteArray, bytes);
        const TextLines lines(shared(bytes));
        const DocumentView doc = asDocument(bytes);
        QCOMPARE(lines.lineCount(), doc.blocks);
        QCOMPARE(lines.plainText(), doc.plain);
        QCOMPARE(lines.bytes(), doc.bytes);
        // Untouched lines are their own bytes; an edit keeps the other lines' bytes.
        TextLines edited(shared(bytes));
        edited.replace({0, 0}, {0, 0}, QStringLiteral("x"));
        QCOMPARE(edited.bytes(), "x" + doc.bytes);
    }

    // A line beyond what the line table holds of a shared line (16 MB) is kept whole.
    void aLineOfSeventeenMegabytesStaysWhole() {
        const QByteArray bytes = "a\r\n" + QByteArray(17 << 20, 'x') + "\xd5\xd5\r\nb";
        TextLines lines(shared(bytes));
        QCOMPARE(lines.lineCount(), 3);
        QCOMPARE(lines.line(1).size(), (17 << 20) + 1);
        QCOMPARE(lines.bytes(), bytes.toStdString());
        lines.replace({2, 1}, {2, 1}, QStringLiteral("c"));
        QCOMPARE(lines.bytes(), bytes.toStdString() + "c");
    }

    void keysEdit_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<TextPos>("at");
        QTest::addColumn<QString>("keys");  // one key a character: see press()
        QTest::addColumn<QString>("expected");
        QTest::addColumn<TextPos>("cursor");
        QTest::newRow("type") << "abc" << TextPos{0, 3} << "q" << "abcq" << TextPos{0, 4};
        QTest::newRow("backspace joins") << "ab\ncd" << TextPos{1, 0} << "B" << "abcd" << TextPos{0, 2};
        QTest::newRow("delete joins") << "ab\ncd" << TextPos{0, 2} << "D" << "abcd" << TextPos{0, 2};
        QTest::newRow("enter splits") << "abcd" << TextPos{0, 2} << "E" << "ab\ncd" << TextPos{1, 0};
        QTest::newRow("shift+right, typed over") << "abcd" << TextPos{0, 1} << ">>X" << "aXd" << TextPos{0, 2};
        QTest::newRow("shift+down, deleted") << "ab\ncd\nef" << TextPos{0, 1} << "vD" << "ad\nef" << TextPos{0, 1};
        QTest::newRow("shift+left back over a line") << "ab\ncd" << TextPos{1, 1} << "<<B" << "abd" << TextPos{0, 2};
        QTest::newRow("end, home") << "abc def" << TextPos{0, 3} << "e!h^" << "^abc def!" << TextPos{0, 1};
        QTest::newRow("up, down keep the column") << "abcd\nx\nabcd" << TextPos{0, 3} << "dd!" << "abcd\nx\nabc!d" << TextPos{2, 4};
        QTest::newRow("ctrl+end, ctrl+home") << "a\nb\nc" << TextPos{1, 0} << "Ez" << "a\nb\ncz" << TextPos{2, 2};
        QTest::newRow("ctrl+home") << "a\nb\nc" << TextPos{1, 1} << "Hy" << "ya\nb\nc" << TextPos{0, 1};
        QTest::newRow("select all, delete") << "a\nb\nc" << TextPos{1, 1} << "AD" << "" << TextPos{0, 0};
        QTest::newRow("ctrl+backspace") << "one two" << TextPos{0, 7} << "W" << "one " << TextPos{0, 4};
        QTest::newRow("backspace at the start") << "ab" << TextPos{0, 0} << "B" << "ab" << TextPos{0, 0};
        QTest::newRow("delete at the end") << "ab" << TextPos{0, 2} << "D" << "ab" << TextPos{0, 2};
        QTest::newRow("shift+enter is a line break") << "ab" << TextPos{0, 1} << "S" << "a\nb" << TextPos{1, 0};
    }

    void keysEdit() {
        QFETCH(QString, text);
        QFETCH(TextPos, at);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QFETCH(TextPos, cursor);
        View v(text);
        v.view.setCursorPosition(at);
        for (const QChar k : keys) press(v.view, k);
        QCOMPARE(v.view.toPlainText(), expected);
        QCOMPARE(v.view.cursorPosition(), cursor);
        QCOMPARE(v.view.isModified(), expected != text);
    }

    void copyCutAndPaste() {
        View v(QStringLiteral("abcd\nef"));
        v.view.setCursorPosition({0, 1});
        v.view.setCursorPosition({1, 1}, QTextCursor::KeepAnchor);
        QTest::keyClick(&v.view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("bcd\ne"));
        QTest::keyClick(&v.view, Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(v.view.toPlainText(), QStringLiteral("af"));
        QTest::keyClick(&v.view, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(&v.view, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(v.view.toPlainText(), QStringLiteral("afbcd\ne"));
        // Any line break of another program's text is a line break here.
        QGuiApplication::clipboard()->setText(QStringLiteral("1\r\n2\r3\n4"));
        QTest::keyClick(&v.view, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(v.view.lines().lineCount(), 5);
        QCOMPARE(v.view.lines().bytes(), std::string("afbcd\r\ne1\r\n2\r\n3\r\n4"));
        QCOMPARE(v.view.cursorPosition(), (TextPos{4, 1}));
    }

    // An input method's composition shows at the cursor without being text; its commit
    // string is typed text, also over a selection.
    void inputMethodsCompose() {
        View v(QStringLiteral("IMG.JPG"));
        v.view.setCursorPosition({0, 3});
        QInputMethodEvent compose(QStringLiteral("zhao"), {{QInputMethodEvent::Cursor, 4, 1, {}}});
        QApplication::sendEvent(&v.view, &compose);
        QCOMPARE(v.view.toPlainText(), QStringLiteral("IMG.JPG"));
        QVERIFY(!v.view.isModified());
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("照片"));
        QApplication::sendEvent(&v.view, &commit);
        QCOMPARE(v.view.toPlainText(), QStringLiteral("IMG照片.JPG"));
        QCOMPARE(v.view.cursorPosition(), (TextPos{0, 5}));
        QCOMPARE(v.view.inputMethodQuery(Qt::ImSurroundingText).toString(), QStringLiteral("IMG照片.JPG"));
        QCOMPARE(v.view.inputMethodQuery(Qt::ImCursorPosition).toInt(), 5);
        QVERIFY(v.view.inputMethodQuery(Qt::ImCursorRectangle).toRectF().isValid());
        v.view.setCursorPosition({0, 0});
        v.view.setCursorPosition({0, 3}, QTextCursor::KeepAnchor);
        QInputMethodEvent over;
        over.setCommitString(QStringLiteral("图"));
        QApplication::sendEvent(&v.view, &over);
        QCOMPARE(v.view.toPlainText(), QStringLiteral("图照片.JPG"));
        QCOMPARE(v.view.lines().bytes(), morvane::ui::toCp936(QStringLiteral("图照片.JPG")));
        // A click in the middle of a composition ends it; the text stays as it was.
        QInputMethodEvent again(QStringLiteral("pian"), {});
        QApplication::sendEvent(&v.view, &again);
        QTest::mouseClick(v.view.viewport(), Qt::LeftButton, {}, QPoint(1, 6));
        QCOMPARE(v.view.cursorPosition(), (TextPos{0, 0}));
        QCOMPARE(v.view.inputMethodQuery(Qt::ImCursorPosition).toInt(), 0);
        QCOMPARE(v.view.toPlainText(), QStringLiteral("图照片.JPG"));
        QTest::keyClick(&v.view, Qt::Key_X);
        QCOMPARE(v.view.toPlainText(), QStringLiteral("x图照片.JPG"));
    }

    // The caret stands at the cursor while the view has the focus and may be edited.
    void theCaretShowsWhereTypingGoes() {
        View v(QStringLiteral("abc"));
        v.view.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&v.view));
        QTRY_VERIFY(v.view.hasFocus());
        v.view.setCursorPosition({0, 3});
        const int x = 4 + QFontMetrics(v.view.font()).horizontalAdvance(QStringLiteral("abc"));
        const auto darkAtCaret = [&] {
            const QImage shot = v.view.viewport()->grab().toImage();
            int dark = 0;
            for (int dx = -1; dx <= 1; ++dx)
                for (int y = 4; y < 4 + QFontMetrics(v.view.font()).height(); ++y)
                    if (qGray(shot.pixel(x + dx, y)) < 128) ++dark;
            return dark;
        };
        QVERIFY(darkAtCaret() > 5);
        v.view.setReadOnly(true);
        QCOMPARE(darkAtCaret(), 0);
    }

    // A run of typing is one step; undone to where the text was shown, it is unmodified again;
    // an edit after an undo leaves nothing to redo.
    void undoAndRedo() {
        View v(QStringLiteral("CAM"));
        v.view.setCursorPosition({0, 3});
        QTest::keyClicks(&v.view, QStringLiteral(", 1"));
        QTest::keyClick(&v.view, Qt::Key_Return);
        QTest::keyClicks(&v.view, QStringLiteral("GPS"));
        QCOMPARE(v.view.toPlainText(), QStringLiteral("CAM, 1\nGPS"));
        v.view.undo();
        QCOMPARE(v.view.toPlainText(), QStringLiteral("CAM, 1\n"));
        v.view.undo();
        QCOMPARE(v.view.toPlainText(), QStringLiteral("CAM, 1"));
        v.view.undo();
        QCOMPARE(v.view.toPlainText(), QStringLiteral("CAM"));
        QVERIFY(!v.view.isModified() && !v.view.isUndoAvailable());
        v.view.redo();
        v.view.redo();
        QCOMPARE(v.view.toPlainText(), QStringLiteral("CAM, 1\n"));
        QCOMPARE(v.view.cursorPosition(), (TextPos{1, 0}));
        QVERIFY(v.view.isModified() && v.view.isRedoAvailable());
        QTest::keyClick(&v.view, Qt::Key_Q);
        QVERIFY(!v.view.isRedoAvailable());
        QCOMPARE(v.view.toPlainText(), QStringLiteral("CAM, 1\nq"));
        // Deleting a selection and typing over one undo as they were done.
        v.view.selectAll();
        QTest::keyClick(&v.view, Qt::Key_Delete);
        QCOMPARE(v.view.toPlainText(), QString());
        v.view.undo();
        QCOMPARE(v.view.toPlainText(), QStringLiteral("CAM, 1\nq"));
    }

    // Read-only (a command runs): nothing edits the text; moving, selecting and copying still work.
    void readOnlyRefusesEdits() {
        View v(QStringLiteral("ab\ncd"));
        v.view.setReadOnly(true);
        v.view.setCursorPosition({0, 1});
        for (const QChar k : QStringLiteral("xBDEW")) press(v.view, k);
        QGuiApplication::clipboard()->setText(QStringLiteral("pasted"));
        QTest::keyClick(&v.view, Qt::Key_V, Qt::ControlModifier);
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("照"));
        QApplication::sendEvent(&v.view, &commit);
        v.view.undo();
        QCOMPARE(v.view.toPlainText(), QStringLiteral("ab\ncd"));
        QVERIFY(!v.view.isModified());
        QVERIFY(!v.view.inputMethodQuery(Qt::ImEnabled).toBool());
        QTest::keyClick(&v.view, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(&v.view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("ab\ncd"));
    }

    // A click puts the cursor under the pointer, Shift+click and a drag select, a double
    // click selects the word.
    void mouseSelects() {
        View v(QStringLiteral("first line\nsecond line\nthird"));
        const QFontMetrics m(v.view.font());
        const auto at = [&](int line, const QString& before) {
            return QPoint(4 + m.horizontalAdvance(before), 4 + m.height() * line + m.height() / 2);
        };
        QWidget* area = v.view.viewport();
        QTest::mouseClick(area, Qt::LeftButton, {}, at(1, QStringLiteral("sec")));
        QCOMPARE(v.view.cursorPosition(), (TextPos{1, 3}));
        QTest::mouseClick(area, Qt::LeftButton, Qt::ShiftModifier, at(2, QStringLiteral("th")));
        QCOMPARE(v.view.selectedText(), QStringLiteral("ond line\nth"));
        QTest::mousePress(area, Qt::LeftButton, {}, at(0, QStringLiteral("f")));
        QMouseEvent move(QEvent::MouseMove, at(0, QStringLiteral("firs")), area->mapToGlobal(at(0, QStringLiteral("firs"))),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QTest::mouseRelease(area, Qt::LeftButton, {}, at(0, QStringLiteral("firs")));
        QCOMPARE(v.view.selectedText(), QStringLiteral("irs"));
        QTest::mouseDClick(area, Qt::LeftButton, {}, at(1, QStringLiteral("second li")));
        QCOMPARE(v.view.selectedText(), QStringLiteral("line"));
    }

    // A drag that leaves the view at the bottom goes on scrolling and selecting while the
    // pointer rests there, and stops at the release.
    void draggingPastTheBottomScrollsOn() {
        QString text;
        for (int i = 0; i < 200; ++i) text += QStringLiteral("line %1\n").arg(i);
        View v(text);
        QWidget* area = v.view.viewport();
        QTest::mousePress(area, Qt::LeftButton, {}, QPoint(1, 6));
        const QPoint below(6, area->height() + 10);
        QMouseEvent move(QEvent::MouseMove, below, area->mapToGlobal(below), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(area, &move);
        QTRY_VERIFY(v.view.firstVisibleLine() >= 3);
        QTest::mouseRelease(area, Qt::LeftButton, {}, below);
        const int top = v.view.firstVisibleLine();
        QTest::qWait(200);
        QCOMPARE(v.view.firstVisibleLine(), top);
        QVERIFY2(v.view.selectedText().startsWith(QStringLiteral("line 0\nline 1\n")), qPrintable(v.view.selectedText().left(40)));
        QCOMPARE(v.view.cursorPosition().line, v.view.selectedText().count(QLatin1Char('\n')));
    }

    // A text of a million lines: PageDown and PageUp move by the page, Ctrl+End shows the
    // last line at the bottom, the wheel and the scroll bar move the lines shown.
    void scrollsALongText() {
        std::string bytes;
        for (int i = 0; i < 1000000; ++i) bytes += "CAM, " + std::to_string(i) + "\r\n";
        TextView view;
        view.resize(400, 300);
        view.setLines(std::make_unique<TextLines>(std::make_shared<const std::string>(std::move(bytes))));
        view.show();
        view.setFocus();
        QCOMPARE(view.lines().lineCount(), 1000001);
        QScrollBar* bar = view.verticalScrollBar();
        const int page = bar->pageStep();
        QVERIFY(page > 5);
        QTest::keyClick(&view, Qt::Key_PageDown);
        QTest::keyClick(&view, Qt::Key_PageDown);
        QCOMPARE(view.cursorPosition().line, 2 * page);
        QCOMPARE(view.firstVisibleLine(), 2 * page);
        QTest::keyClick(&view, Qt::Key_PageUp);
        QCOMPARE(view.cursorPosition().line, page);
        QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(view.cursorPosition(), (TextPos{1000000, 0}));
        QCOMPARE(bar->value(), bar->maximum());
        QCOMPARE(view.firstVisibleLine(), bar->maximum());
        QVERIFY(bar->maximum() > 1000000 - page - 2 && bar->maximum() < 1000000);
        QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(view.firstVisibleLine(), 0);
        QWheelEvent wheel(QPointF(50, 50), view.viewport()->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view.viewport(), &wheel);
        QCOMPARE(view.firstVisibleLine(), QApplication::wheelScrollLines());
        bar->setValue(500000);
        QCOMPARE(view.firstVisibleLine(), 500000);
        // The cursor kept its line: typing there scrolls it back into view.
        QTest::keyClick(&view, Qt::Key_Z);
        QCOMPARE(view.lines().line(0), QStringLiteral("zCAM, 0"));
        QCOMPARE(view.firstVisibleLine(), 0);
    }

    // A line longer than the view wraps at its width; without wrapping it is one row and
    // the view scrolls sideways to the cursor.
    void longLinesWrapOrScrollSideways() {
        const QString line = QStringLiteral("CAM, 378465386, 282675659, 1946, 30.3484552, 100.0047125, 571.71, 200.26");
        View v(line + QStringLiteral("\nshort"), {200, 150});
        v.view.setLineWrapMode(QPlainTextEdit::WidgetWidth);
        const QList<qreal> rows = v.view.rowWidths(0);
        QVERIFY(rows.size() > 2);
        for (const qreal w : rows) QVERIFY(w <= v.view.viewport()->width());
        // Down from the first row stays in the line; End ends the row, not the line.
        v.view.setCursorPosition({0, 0});
        QTest::keyClick(&v.view, Qt::Key_Down);
        QCOMPARE(v.view.cursorPosition().line, 0);
        QVERIFY(v.view.cursorPosition().column > 0);
        QTest::keyClick(&v.view, Qt::Key_End);
        QVERIFY(v.view.cursorPosition().column < line.size());

        v.view.setLineWrapMode(QPlainTextEdit::NoWrap);
        QCOMPARE(v.view.rowWidths(0).size(), 1);
        QCOMPARE(v.view.horizontalScrollBar()->value(), 0);
        v.view.setCursorPosition({0, static_cast<int>(line.size())});
        QVERIFY(v.view.horizontalScrollBar()->value() > 0);
        v.view.setCursorPosition({1, 0});
        QCOMPARE(v.view.horizontalScrollBar()->value(), 0);
    }

private:
    // x typed, B Backspace, D Delete, E Enter, S Shift+Enter, > Shift+Right, < Shift+Left,
    // v Shift+Down, d Down, e End, h Home, E/H also Ctrl+End/Ctrl+Home when the row says so
    // (see keysEdit_data), A Ctrl+A, W Ctrl+Backspace; anything else is typed.
    static void press(TextView& view, QChar k) {
        const QString tag = QString::fromLatin1(QTest::currentDataTag());
        const bool ctrlEnds = tag.startsWith(QLatin1String("ctrl+"));
        switch (k.unicode()) {
        case 'B': return QTest::keyClick(&view, Qt::Key_Backspace);
        case 'D': return QTest::keyClick(&view, Qt::Key_Delete);
        case 'E':
            return ctrlEnds ? QTest::keyClick(&view, Qt::Key_End, Qt::ControlModifier) : QTest::keyClick(&view, Qt::Key_Return);
        case 'H': return QTest::keyClick(&view, Qt::Key_Home, Qt::ControlModifier);
        case 'S': return QTest::keyClick(&view, Qt::Key_Return, Qt::ShiftModifier);
        case '>': return QTest::keyClick(&view, Qt::Key_Right, Qt::ShiftModifier);
        case '<': return QTest::keyClick(&view, Qt::Key_Left, Qt::ShiftModifier);
        case 'v': return QTest::keyClick(&view, Qt::Key_Down, Qt::ShiftModifier);
        case 'd': return QTest::keyClick(&view, Qt::Key_Down);
        case 'e': return QTest::keyClick(&view, Qt::Key_End);
        case 'h': return QTest::keyClick(&view, Qt::Key_Home);
        case 'A': return QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        case 'W': return QTest::keyClick(&view, Qt::Key_Backspace, Qt::ControlModifier);
        default: return QTest::keyClicks(&view, QString(k));
        }
    }
};

QTEST_MAIN(TextViewTest)
#include "text_view_test.moc"
