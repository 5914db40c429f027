// The message box, the error box with the full-stop rule, the exception handler, and the
// file dialog of the log choice, which remembers its last accepted name.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>

#include <stdexcept>

#include "tests/support/box_script.h"
#include "core/failures.h"
#include "core/platform/codec.h"
#include "core/texts.h"
#include "ui/dialog_boxes.h"
#include "ui/exception_handler.h"
#include "ui/message_boxes.h"

using morvane::testing::BoxScript;

namespace {

// Turns a UTF-8 literal of this source into code page 936 bytes, the form in which the tests hand
// Chinese text to the boxes. The expected side stays a QStringLiteral, so each comparison also
// covers the decoding back to Unicode.
std::string cp936(const char* utf8) { return morvane::utf8ToCp936(utf8); }

}  // namespace

// Each test makes its own BoxScript before it raises a box, so the counts in script.boxes start
// from zero and index 0 is that test's first box.
class MessageBoxesTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first test. errorBox expects this application name as the caption.
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Morvane")); }

    void plainBoxHasCaptionTextOneOkAndNoIcon() {
        BoxScript script;
        morvane::ui::messageBox(cp936("文件已经存盘/tmp/x/P_Morvane.txt"), cp936("提示"), morvane::MB_OK);
        // QCOMPARE leaves the function on failure, so boxes[0] below is read only when a box was
        // recorded.
        QCOMPARE(script.boxes.size(), size_t{1});
        const auto& b = script.boxes[0];
        QCOMPARE(b.caption, QStringLiteral("提示"));
        QCOMPARE(b.text, QStringLiteral("文件已经存盘/tmp/x/P_Morvane.txt"));
        QCOMPARE(b.icon, QMessageBox::NoIcon);
        QCOMPARE(b.buttons.size(), 1);
        // A path or a log line may hold "<": it is shown as typed, never as markup.
        QCOMPARE(b.format, Qt::PlainText);
    }

    // The shown text is split at LF and compared as a whole list: a trailing break would add an
    // empty seventh entry and fail, and the two leading spaces of the second entry count too.
    void tipsShowEachLineOnALineOfItsOwn() {
        BoxScript script;
        morvane::ui::messageBox(morvane::texts::tips(), morvane::texts::hintCaption(), morvane::MB_OK);
        QCOMPARE(script.boxes.size(), size_t{1});
        const QStringList lines = script.boxes[0].text.split(QLatin1Char('\n'));
        const QStringList expected = {
            QStringLiteral("1)确认照片文件和日志文件在同一个目录中"),
            QStringLiteral("  如果不在同一个目录下则加照片名功能数据错"),
            QStringLiteral("2)没有照片的也可以处理日志文件"),
            QStringLiteral("3)建议使用快速读取功能读取日志"),
            QStringLiteral("4)设置选项可以设置日志中需要提取的数据项"),
            QStringLiteral("5)快速读取旁输入框可以选输其他关键词"),
        };
        QCOMPARE(lines, expected);
    }

    void lineBreaksOfEveryKindPartLines_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::newRow("cr lf") << QByteArray("a\r\nb") << QStringLiteral("a\nb");
        QTest::newRow("lone cr") << QByteArray("a\rb") << QStringLiteral("a\nb");
        QTest::newRow("lone lf") << QByteArray("a\nb") << QStringLiteral("a\nb");
        // Only CR followed by LF is a single break. Here the LF ends "a", and the CR, with "b"
        // after it, ends an empty line.
        QTest::newRow("lf cr is two") << QByteArray("a\n\rb") << QStringLiteral("a\n\nb");
    }
    void lineBreaksOfEveryKindPartLines() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, shown);
        BoxScript script;
        morvane::ui::messageBox(bytes.toStdString(), "c", morvane::MB_OK);
        QCOMPARE(script.boxes.at(0).text, shown);
    }

    // Expected rule: a message gains a full stop unless it is empty or already ends in "." or "!".
    // A question mark does not count as an ending, hence "Why?.".
    void errorBox_data() {
        QTest::addColumn<QByteArray>("message");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letter") << QByteArray("File not found") << QStringLiteral("File not found.");
        QTest::newRow("full stop") << QByteArray("Done.") << QStringLiteral("Done.");
        QTest::newRow("bang") << QByteArray("Stop!") << QStringLiteral("Stop!");
        QTest::newRow("question") << QByteArray("Why?") << QStringLiteral("Why?.");
        // The added stop is the ASCII one even after Chinese. The second byte of a code page 936
        // character is 0x40 or higher, so it cannot be mistaken for "." or "!".
        QTest::newRow("chinese") << QByteArray(cp936("写入失败").c_str()) << QStringLiteral("写入失败.");
        // The box still appears, as errorBox counts one for this row too, but without a lone full
        // stop.
        QTest::newRow("empty") << QByteArray() << QString();
    }
    void errorBox() {
        QFETCH(QByteArray, message);
        QFETCH(QString, shown);
        BoxScript script;
        morvane::ui::showException(message.toStdString());
        QCOMPARE(script.boxes.size(), size_t{1});
        const auto& b = script.boxes[0];
        QCOMPARE(b.text, shown);
        QCOMPARE(b.caption, QStringLiteral("Morvane"));
        QCOMPARE(b.icon, QMessageBox::Critical);
        QCOMPARE(b.buttons.size(), 1);
    }

    // An exception that got out of runGuarded would end this test, so reaching the last call
    // already shows that the four before it were held. That last call throws nothing and must add
    // no box, which keeps the count at four.
    void runGuardedShowsEveryKindOfFailureAndGoesOn() {
        BoxScript script;
        morvane::ui::runGuarded([] { throw morvane::EInOutError(2); });
        morvane::ui::runGuarded([] { throw morvane::EFCreateError("/ro/P_Morvane.txt"); });
        morvane::ui::runGuarded([] { throw std::runtime_error("bad state"); });
        // An int has no what() to show, so only the icon of its box is checked.
        morvane::ui::runGuarded([] { throw 42; });
        bool ran = false;
        morvane::ui::runGuarded([&] { ran = true; });
        QVERIFY(ran);
        QCOMPARE(script.boxes.size(), size_t{4});
        QCOMPARE(script.boxes[0].text, QStringLiteral("File not found."));
        QCOMPARE(script.boxes[1].text, QStringLiteral("Cannot create file /ro/P_Morvane.txt."));
        QCOMPARE(script.boxes[2].text, QStringLiteral("bad state."));
        QCOMPARE(script.boxes[3].icon, QMessageBox::Critical);
    }

    // One DialogBoxes serves all four choices, because the remembered name has to last from one
    // call to the next.
    void fileDialogKeepsItsLastAcceptedName() {
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("航拍")));
        const QString first = dir.filePath(QStringLiteral("航拍/flight.log"));
        const QString second = dir.filePath(QStringLiteral("other.log"));
        QFileDialog dialog;
        morvane::ui::DialogBoxes boxes(dialog);
        BoxScript script;

        // Cancel before any choice: nothing.
        script.answerFile({});
        QCOMPARE(boxes.chooseLogFile(), std::string());

        // A typed name need not exist; the name comes back as the file system's bytes.
        script.answerFile(first);
        // The result is compared with QFile::encodeName, not with code page 936 bytes. The Chinese
        // folder name makes the two differ wherever the file system uses UTF-8.
        QCOMPARE(boxes.chooseLogFile(), QFile::encodeName(first).toStdString());

        // Cancel keeps the last accepted name, and the dialog offers it again.
        script.answerFile({});
        QCOMPARE(boxes.chooseLogFile(), QFile::encodeName(first).toStdString());
        // back() is the latest opening, the one just cancelled.
        QCOMPARE(script.offeredFiles.back(), QStringList{first});

        // A newly accepted name takes the place of the remembered one.
        script.answerFile(second);
        QCOMPARE(boxes.chooseLogFile(), QFile::encodeName(second).toStdString());
        QCOMPARE(script.unansweredDialogs, 0);
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "message_boxes_test.moc"
