// What the commands put into Memo1's view, handed over by the worker (a log of more than a
// megabyte), is the core's text byte for byte, and so is what 存盘 saves, before and after
// the user edits a line in the middle of it.
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QTest>

#include <string>

#include "core/screen.h"
#include "core/step_pause.h"
#include "core/survey/commands.h"
#include "tests/support/flight_window.h"

using morvane::testing::FlightWindow;

namespace {

// Some 14,000 kept lines among others: CR LF and lone LF breaks, a lone CR inside a line that
// is not kept, code page 936 characters and bytes that form none in a field not extracted.
QByteArray bigLog() {
    QByteArray log = morvane::testing::kFlightLog.left(morvane::testing::kFlightLog.indexOf('\n') + 1);
    for (int i = 0; i < 14000; ++i) {
        const QByteArray n = QByteArray::number(i);
        log += "CAM, " + n + "386, 2826" + n + ", 1946, 30.3484552, 100.00" + n + ", 571.71, 200.26, 571.14, 0.00, -0.29, 90.41";
        log += i % 97 == 0 ? ", \xd5\xd5\xc6\xac\xff\x81\r\n" : "\r\n";
        log += i % 3 == 0 ? "GPS, 1, 2\n" : "MSG, a\rb\r\n";
    }
    return log;
}

}  // namespace

class MemoViewTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Morvane")); }
    void cleanup() { morvane::setStepPause(std::chrono::milliseconds(0)); }

    void theCommandsTextsAreTheCoresBytes() {
        FlightWindow f(3);
        morvane::testing::writeBytes(f.flight.log, bigLog());
        f.chooseLog();
        morvane::Survey core = f.survey;
        morvane::MemoryScreen screen;
        const auto save = [&] {
            f.click(f.w->Button3);
            return morvane::testing::readBytes(f.flight.exeDir + QStringLiteral("/P_Morvane.txt"));
        };

        f.click(f.w->BT_Fast);
        QVERIFY(f.w->commandRunning());  // on the worker
        QTRY_VERIFY_WITH_TIMEOUT(!f.w->commandRunning(), 20000);
        morvane::fastRead(core, screen, "CAM");
        const QByteArray read = QByteArray::fromStdString(screen.memo().text());
        QVERIFY(read.size() > (1 << 20));
        QCOMPARE(f.text(), read);
        QCOMPARE(f.w->Memo1->lines().lineCount(), 14001);
        QCOMPARE(save(), read);

        f.click(f.w->Button1);
        QTRY_VERIFY_WITH_TIMEOUT(!f.w->commandRunning(), 20000);
        morvane::extractPos(core, screen);
        const QByteArray extracted = QByteArray::fromStdString(screen.memo().text());
        QCOMPARE(f.text(), extracted);
        QCOMPARE(save(), extracted);

        // 加照片, slowed onto the worker.
        morvane::setStepPause(std::chrono::milliseconds(1));
        f.script.answerQuestion(QMessageBox::Yes);  // 14,000 lines for three photos: go on
        f.click(f.w->bt_CreatPos);
        QTRY_VERIFY_WITH_TIMEOUT(!f.w->commandRunning(), 20000);
        morvane::addPhotoNames(core, screen);
        const QByteArray paired = QByteArray::fromStdString(screen.memo().text());
        QCOMPARE(f.text(), paired);

        // An edit in the middle of the text: the other lines keep their bytes.
        f.w->Memo1->setFocus();
        f.w->Memo1->setCursorPosition({7000, 0});
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QStringLiteral("照"));
        QApplication::sendEvent(f.w->Memo1, &typed);
        QTest::keyClick(f.w->Memo1, Qt::Key_Return);
        QList<QByteArray> lines = paired.split('\n');
        lines[7000] = morvane::testing::cp936Bytes(QStringLiteral("照")) + "\r\n" + lines[7000];
        const QByteArray edited = lines.join('\n');
        QCOMPARE(save(), edited);
        QCOMPARE(f.text(), edited);
        QCOMPARE(QByteArray::fromStdString(f.w->Memo1->lines().lineBytes(7001)), paired.split('\n')[7000].chopped(1));
    }
};

QTEST_MAIN(MemoViewTest)
#include "memo_view_test.moc"
