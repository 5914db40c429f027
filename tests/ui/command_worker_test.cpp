// A command on the worker: slowed by the core's step pause, so that a three-line flight runs
// long enough to be watched. Meanwhile the window handles its events, the text area and the
// keyword box are read-only and the other commands wait; 取消, and closing the window, leave
// the text as it was with no step to undo.
#include <QApplication>
#include <QTest>
#include <QTimer>

#include "core/step_pause.h"
#include "tests/support/flight_window.h"
#include "ui/u_Setup.h"

using morvane::testing::FlightWindow;

namespace {

// Counts the timer's ticks, each an event that the window's loop handled.
struct Ticks {
    Ticks() {
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] { ++count; });
        timer.start();
    }
    QTimer timer;
    int count = 0;
};

QPushButton* commandButton(TF_log_Main& w, int i) {
    QPushButton* const buttons[] = {w.BT_Fast, w.Button1, w.bt_CreatPos};
    return buttons[i];
}

}  // namespace

class CommandWorkerTest : public QObject {
    Q_OBJECT

    // The flight read (and, for 加照片, extracted) without the pause, so that the command
    // under test starts from the text a user would have.
    static void prepare(FlightWindow& f, int command) {
        f.readLog();
        if (command == 2) f.click(f.w->Button1);
        QVERIFY(!f.w->commandRunning());
    }

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Morvane")); }
    void cleanup() { morvane::setStepPause(std::chrono::milliseconds(0)); }

    void eachCommand_data() {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("wait");
        QTest::newRow("快速读取") << 0 << QStringLiteral("系统正在读取数据，请稍后...");
        QTest::newRow("提取POS") << 1 << QStringLiteral("系统正在处理，请稍后...");
        QTest::newRow("加照片") << 2 << QStringLiteral("系统正在处理，请稍后...");
    }

    // The same text as without the worker, one step to undo, and the window alive meanwhile.
    void eachCommand() {
        QFETCH(int, command);
        QFETCH(QString, wait);
        QByteArray expected;
        QString expectedPanel;
        std::string expectedReadLines;
        {
            FlightWindow quick(3);
            prepare(quick, command);
            quick.click(commandButton(*quick.w, command));
            QVERIFY(!quick.w->commandRunning());
            expected = quick.text();
            expectedPanel = quick.w->StatusBar1->panelText(0);
            expectedReadLines = quick.survey.ReadLines.str();
        }
        FlightWindow slow(3);
        prepare(slow, command);

        Tf_setup setup(slow.survey);
        slow.w->setSetupDialog(&setup);
        auto& w = slow.w;
        const size_t steps = w->commandSteps().undoSteps();
        const bool changes = slow.text() != expected;  // a second read of the same log changes nothing
        // Long enough that a loaded machine (the sanitized suite beside other builds) still sees
        // the wait message before the command ends.
        morvane::setStepPause(std::chrono::milliseconds(400));
        Ticks ticks;
        slow.click(commandButton(*w, command));
        QVERIFY(w->commandRunning());
        QVERIFY(w->Memo1->isReadOnly());
        QVERIFY(w->Edit1->isReadOnly());
        for (QPushButton* b : {w->Button2, w->BT_Fast, w->Button1, w->bt_CreatPos, w->Button3, w->bt_SaveAs, w->bt_Check})
            QVERIFY2(!b->isEnabled(), qPrintable(b->text()));
        QVERIFY(!setup.BitBtn1->isEnabled());
        QVERIFY(w->bt_Cancel->isVisible());
        QTRY_VERIFY(w->Memo1->toPlainText().startsWith(wait));
        // Nothing reaches the working text: typing, undo, another command, another window's text.
        QTest::keyClicks(w->Memo1, QStringLiteral("x"));
        QTest::keyClick(w->Memo1, Qt::Key_Z, Qt::ControlModifier);
        w->Button1Click();
        w->bt_CheckClick();  // Ctrl+K too
        QVERIFY(!w->flightCheck());
        w->replaceWorkingText("lost\r\n");
        QVERIFY(w->Memo1->toPlainText().startsWith(wait));
        QTRY_VERIFY_WITH_TIMEOUT(!w->commandRunning(), 10000);
        QVERIFY2(ticks.count >= 5, qPrintable(QString::number(ticks.count)));

        QCOMPARE(slow.text(), expected);
        QCOMPARE(w->StatusBar1->panelText(0), expectedPanel);
        QCOMPARE(slow.survey.ReadLines.str(), expectedReadLines);
        QCOMPARE(w->commandSteps().undoSteps(), steps + (changes ? 1 : 0));
        QVERIFY(!w->Memo1->isReadOnly() && !w->Edit1->isReadOnly() && w->Button1->isEnabled() && setup.BitBtn1->isEnabled());
        QVERIFY(!w->bt_Cancel->isVisible());
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // The text area is the text's own again: typing edits it, undo undoes the command.
        w->Memo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(w->Memo1, QStringLiteral("z"));
        QCOMPARE(slow.text(), expected + "z");
        slow.w->setSetupDialog(nullptr);
    }

    void cancel_data() { eachCommand_data(); }

    // 取消, or Esc: the text as it was (the user's typing too), no step to undo, the panels
    // and the survey as they were.
    void cancel() {
        QFETCH(int, command);
        for (const bool byKey : {false, true}) {
            FlightWindow f(3);
            prepare(f, command);
            auto& w = f.w;
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            w->Memo1->moveCursor(QTextCursor::Start);
            QTest::keyClicks(w->Memo1, QStringLiteral("typed"));
            const QByteArray typed = f.text();
            const QString panel0 = w->StatusBar1->panelText(0);
            const std::string readLines = f.survey.ReadLines.str();
            const size_t boxes = f.script.boxes.size();
            morvane::setStepPause(std::chrono::milliseconds(400));
            f.click(commandButton(*w, command));
            QVERIFY(w->commandRunning());
            if (byKey)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            else
                f.click(w->bt_Cancel);
            QTRY_VERIFY(!w->commandRunning());
            morvane::setStepPause(std::chrono::milliseconds(0));
            QCOMPARE(f.text(), typed);
            QCOMPARE(w->StatusBar1->panelText(0), panel0);
            QCOMPARE(f.survey.ReadLines.str(), readLines);
            QVERIFY(!w->Memo1->isReadOnly());
            // The typing is the one step: before it, the text of the preparing commands.
            const size_t steps = w->commandSteps().undoSteps();
            QTest::keyClick(w->Memo1, Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(!f.text().startsWith("typed"));
            QCOMPARE(w->commandSteps().undoSteps(), steps - 1);
            QCOMPARE(f.script.boxes.size(), boxes);
        }
    }

    // The text that the worker hands over wraps at the text area's edge, also once the window
    // is made narrower or wider.
    void theHandedOverTextWrapsAtTheEdge() {
        FlightWindow f(3);
        f.chooseLog();
        auto& w = f.w;
        morvane::setStepPause(std::chrono::milliseconds(50));
        for (const int width : {818, 300, 600}) {
            if (width == 818) {
                w->resize(300, 566);
                f.click(w->BT_Fast);
                QTRY_VERIFY(!w->commandRunning());
            }
            w->resize(width, 566);
            QCoreApplication::processEvents();
            w->Memo1->viewport()->repaint();
            const QList<qreal> rows = w->Memo1->rowWidths(0);
            QVERIFY(!rows.empty());
            // As wide as the area lets it, and no wider.
            for (const qreal row : rows)
                QVERIFY2(row <= w->Memo1->viewport()->width(), qPrintable(QStringLiteral("%1 at %2").arg(row).arg(width)));
            QCOMPARE(rows.size() > 1, width < 818);
        }
    }

    // The close waits for the cancel, then the window closes with its text as it was.
    void closingDuringACommandCancelsFirst() {
        FlightWindow f(3);
        f.readLog();
        const QByteArray read = f.text();
        morvane::setStepPause(std::chrono::milliseconds(400));
        f.click(f.w->Button1);
        QVERIFY(f.w->commandRunning());
        f.w->close();
        QTRY_VERIFY(!f.w->isVisible());
        QVERIFY(!f.w->commandRunning());
        QCOMPARE(f.text(), read);
    }

    // A failure on the worker: its box once the text is shown, and the window usable again.
    void aFailureIsShownAfterTheRun() {
        FlightWindow f(3);
        f.readLog();
        const QByteArray read = f.text();
        const size_t boxes = f.script.boxes.size();
        QFile::remove(f.flight.log);
        morvane::setStepPause(std::chrono::milliseconds(100));
        f.click(f.w->BT_Fast);
        QTRY_VERIFY(!f.w->commandRunning());
        QCOMPARE(f.script.boxes.size(), boxes + 1);
        QCOMPARE(f.script.boxes.back().icon, QMessageBox::Critical);
        QCOMPARE(f.text(), read);
        QCOMPARE(QByteArray::fromStdString(f.survey.ReadLines.str()), read);  // as the read before left them
        QVERIFY(f.w->BT_Fast->isEnabled() && !f.w->Memo1->isReadOnly());
    }
};

QTEST_MAIN(CommandWorkerTest)
#include "command_worker_test.moc"
