// Undo and redo in the text area: each of 快速读取, 提取POS and 加照片 is one step, in one
// order with the user's typing; Ctrl+Z undoes, Ctrl+Y and Ctrl+Shift+Z redo.
#include <QApplication>
#include <QTest>

#include "tests/support/flight_window.h"

using morvane::testing::FlightWindow;

class CommandUndoTest : public QObject {
    Q_OBJECT

    static QByteArray bytes(TF_log_Main& w) { return morvane::testing::memoText(w); }
    static void undo(TF_log_Main& w) { QTest::keyClick(w.Memo1, Qt::Key_Z, Qt::ControlModifier); }
    static void redo(TF_log_Main& w) { QTest::keyClick(w.Memo1, Qt::Key_Y, Qt::ControlModifier); }
    static void redoShift(TF_log_Main& w) {
        QTest::keyClick(w.Memo1, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    }

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Morvane")); }

    void eachCommandIsOneStep() {
        FlightWindow f(3);
        f.chooseLog();
        auto& [flight, survey, w, script] = f;
        QList<QByteArray> states{bytes(*w)};
        for (QPushButton* command : {w->BT_Fast, w->Button1, w->bt_CreatPos, w->Button1}) {
            QTest::mouseClick(command, Qt::LeftButton);
            QVERIFY(bytes(*w) != states.last());
            states << bytes(*w);
        }
        QCOMPARE(states[0], QByteArray("Memo1\r\n"));
        QVERIFY(states[2].startsWith(" 100.0047125, 571.71,"));
        // 提取POS twice by mistake: the first extraction comes back.
        for (qsizetype i = states.size() - 2; i >= 0; --i) {
            undo(*w);
            QCOMPARE(bytes(*w), states[i]);
        }
        undo(*w);  // nothing further back
        QCOMPARE(bytes(*w), states[0]);
        for (qsizetype i = 1; i < states.size(); ++i) {
            (i % 2 ? redo(*w) : redoShift(*w));
            QCOMPARE(bytes(*w), states[i]);
        }
        redo(*w);
        QCOMPARE(bytes(*w), states.last());
        // The restored text is the working text: the next command works on it.
        undo(*w);
        undo(*w);
        QTest::mouseClick(w->Button3, Qt::LeftButton);
        QCOMPARE(morvane::testing::readBytes(flight.exeDir + QStringLiteral("/P_Morvane.txt")), states[2]);
        QCOMPARE(script.unansweredDialogs, 0);
    }

    void typingAndCommandsInOneOrder() {
        FlightWindow f(3);
        f.readLog();
        auto& [flight, survey, w, script] = f;
        const QByteArray read = bytes(*w);
        w->Memo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(w->Memo1, QStringLiteral("CAM, 1, 2, 3, 4, 5"));
        const QByteArray typed = bytes(*w);
        QCOMPARE(typed, read + "CAM, 1, 2, 3, 4, 5");
        QTest::mouseClick(w->Button1, Qt::LeftButton);
        const QByteArray extracted = bytes(*w);
        QVERIFY(extracted.endsWith(" 5,\r\n"));
        // Typing after the last command is undone by the text area first.
        w->Memo1->moveCursor(QTextCursor::Start);
        QTest::keyClick(w->Memo1, Qt::Key_X);
        QCOMPARE(bytes(*w), "x" + extracted);
        undo(*w);
        QCOMPARE(bytes(*w), extracted);
        undo(*w);
        QCOMPARE(bytes(*w), typed);
        undo(*w);
        QCOMPARE(bytes(*w), read);
        redo(*w);
        QCOMPARE(bytes(*w), typed);
        redo(*w);
        QCOMPARE(bytes(*w), extracted);
        // Typing after an undo: what was undone cannot be redone over it.
        undo(*w);
        QTest::keyClick(w->Memo1, Qt::Key_Q);
        const QByteArray branched = bytes(*w);
        redo(*w);
        QCOMPARE(bytes(*w), branched);
        // ... but the typing itself becomes a step before the next command.
        QTest::mouseClick(w->Button1, Qt::LeftButton);
        undo(*w);
        QCOMPARE(bytes(*w), branched);
        undo(*w);
        QCOMPARE(bytes(*w), typed);
    }

    void atLeastTenCommands() {
        FlightWindow f(3);
        f.readLog();
        auto& [flight, survey, w, script] = f;
        const QByteArray read = bytes(*w);
        for (int i = 0; i < 12; ++i) QTest::mouseClick(w->bt_CreatPos, Qt::LeftButton);  // a prefix each time
        QVERIFY(bytes(*w).startsWith(QByteArray("IMG_0001.JPG    ").repeated(12)));
        QCOMPARE(w->commandSteps().undoSteps(), size_t{13});
        for (int i = 0; i < 12; ++i) undo(*w);
        QCOMPARE(bytes(*w), read);
        QVERIFY(script.boxes.size() == 1);  // the tips: three lines, three photos, no question
    }
};

QTEST_MAIN(CommandUndoTest)
#include "command_undo_test.moc"
