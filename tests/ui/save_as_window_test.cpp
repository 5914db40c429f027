// 另存为 in the main window: its place, the name it proposes, the folder it remembers, the
// paths it refuses, Ctrl+Shift+S, and the bytes it writes.
#include <QApplication>
#include <QTest>

#include "tests/support/flight_window.h"

using morvane::testing::FlightWindow;
using morvane::testing::readBytes;

// Drives the main window with clicks and keys while a script answers its dialogs, then compares
// the offered file name, the message boxes and the bytes on disk. An answer must be set before the
// click that opens the dialog, because the dialog is answered while the click is still being
// handled.
class SaveAsWindowTest : public QObject {
    Q_OBJECT

    static QByteArray bytes(TF_log_Main& w) { return morvane::testing::memoText(w); }

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Morvane")); }

    void proposesBesideTheLogAndRemembersTheFolder() {
        FlightWindow f(3);
        auto& [flight, survey, w, script] = f;
        // Before a log is chosen: beside the program.
        script.answerFile(QString());
        // The empty answer names no file; the click is made for the proposal that the script
        // records in offeredFiles.
        QTest::mouseClick(w->bt_SaveAs, Qt::LeftButton);
        QCOMPARE(script.offeredFiles.back(), QStringList{flight.exeDir + QStringLiteral("/P_Morvane_pos.txt")});

        script.answerFile(flight.log);
        QTest::mouseClick(w->Button2, Qt::LeftButton);
        QTest::mouseClick(w->BT_Fast, Qt::LeftButton);
        QTest::mouseClick(w->Button1, Qt::LeftButton);
        // The proposed name is the log's name with its ending replaced by _pos.txt: flight.log
        // gives flight_pos.txt, in the log's folder.
        const QString proposed = flight.dir + QStringLiteral("/flight_pos.txt");
        script.answerFile(proposed);
        QTest::mouseClick(w->bt_SaveAs, Qt::LeftButton);
        QCOMPARE(script.offeredFiles.back(), QStringList{proposed});
        QCOMPARE(readBytes(proposed), bytes(*w));
        QCOMPARE(script.boxes.back().caption, QStringLiteral("提示"));
        QCOMPARE(script.boxes.back().text, QStringLiteral("文件已经存盘") + proposed);
        // 存盘 still saves beside the program; nothing was written there by 另存为.
        QVERIFY(!QFile::exists(flight.exeDir + QStringLiteral("/P_Morvane.txt")));

        // Another folder, typed edits included; it is proposed from then on.
        const QString elsewhere = flight.tmp.filePath(QStringLiteral("out"));
        QDir().mkpath(elsewhere);
        // Typing goes in at the cursor, so it is moved to the end first. The CR LF expected before
        // the typed word shows that the text already ended with a line break.
        w->Memo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(w->Memo1, QStringLiteral("typed"));
        script.answerFile(elsewhere + QStringLiteral("/mine.txt"));
        QTest::mouseClick(w->bt_SaveAs, Qt::LeftButton);
        QVERIFY(readBytes(elsewhere + QStringLiteral("/mine.txt")).endsWith("\r\ntyped"));
        script.answerFile(QString());
        QTest::mouseClick(w->bt_SaveAs, Qt::LeftButton);
        // Only the folder is taken over from the last save: the name is again made from the log,
        // not from mine.txt.
        QCOMPARE(script.offeredFiles.back(), QStringList{elsewhere + QStringLiteral("/flight_pos.txt")});
        QCOMPARE(script.unansweredDialogs, 0);
    }

    // The next flight's text goes beside its own log, not into the folder chosen for the
    // last one; back on that log, its folder is proposed again.
    void anotherLogIsProposedItsOwnFolder() {
        FlightWindow f(1);
        f.readLog();
        auto& [flight, survey, w, script] = f;
        const QString elsewhere = flight.tmp.filePath(QStringLiteral("out"));
        QDir().mkpath(elsewhere);
        script.answerFile(elsewhere + QStringLiteral("/first.txt"));
        f.click(w->bt_SaveAs);
        // A log in another folder and with another name, so both parts of the proposal must
        // change: second.log in next gives next/second_pos.txt.
        const QString next = flight.tmp.filePath(QStringLiteral("next/second.log"));
        morvane::testing::writeBytes(next, morvane::testing::kFlightLog);
        morvane::testing::chooseAndRead(*w, script, next);
        script.answerFile(QString());
        f.click(w->bt_SaveAs);
        QCOMPARE(script.offeredFiles.back(), QStringList{flight.tmp.filePath(QStringLiteral("next/second_pos.txt"))});
        // Going back to the first log brings back the folder its text was saved in, while the name
        // is made from the log again, not from first.txt.
        morvane::testing::chooseAndRead(*w, script, flight.log);
        script.answerFile(QString());
        f.click(w->bt_SaveAs);
        QCOMPARE(script.offeredFiles.back(), QStringList{elsewhere + QStringLiteral("/flight_pos.txt")});
        QCOMPARE(script.unansweredDialogs, 0);
    }

    void refusesTheLogAndThePhotos() {
        FlightWindow f(2);
        f.readLog();
        auto& [flight, survey, w, script] = f;
        const QByteArray photo = readBytes(flight.photo(1));
        // The last path, new.jpg, does not exist yet, so its refusal cannot rest on finding a
        // photo there; the same message is expected as for a real one.
        const struct {
            QString path;
            QString text;
        } refused[] = {{flight.log, QStringLiteral("不能存到日志文件本身：") + flight.log},
                       {flight.photo(1), QStringLiteral("不能存到照片上：") + flight.photo(1)},
                       {flight.dir + QStringLiteral("/new.jpg"), QStringLiteral("不能存到照片上：") + flight.dir +
                                                                     QStringLiteral("/new.jpg")}};
        for (const auto& r : refused) {
            script.answerFile(r.path);
            QTest::mouseClick(w->bt_SaveAs, Qt::LeftButton);
            QCOMPARE(script.boxes.back().caption, QStringLiteral("提示"));
            QCOMPARE(script.boxes.back().text, r.text);
        }
        QCOMPARE(readBytes(flight.log), morvane::testing::kFlightLog);
        QCOMPARE(readBytes(flight.photo(1)), photo);
        // The refusal has to come before the file is opened for writing, since opening would
        // already leave an empty file behind.
        QVERIFY(!QFile::exists(flight.dir + QStringLiteral("/new.jpg")));
        // A refused path is not remembered.
        script.answerFile(QString());
        QTest::mouseClick(w->bt_SaveAs, Qt::LeftButton);
        QCOMPARE(script.offeredFiles.back(), QStringList{flight.dir + QStringLiteral("/flight_pos.txt")});
    }

    void ctrlShiftSAndTheTabOrder() {
        FlightWindow f(0);
        auto& [flight, survey, w, script] = f;
        w->activateWindow();
        // Qt delivers a window's shortcut when that window is active, so the key press below could
        // go unheard without this wait.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        QCOMPARE(w->bt_SaveAs->parentWidget(), w->Panel1);
        QCOMPARE(w->bt_SaveAs->geometry(), QRect(426, 8, 56, 25));
        QCOMPARE(w->Button3->nextInFocusChain(), w->bt_SaveAs);
        script.answerFile(QString());
        // The keys go to the memo, which shows that the shortcut also works while the text is
        // being edited.
        QTest::keyClick(w->Memo1, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(script.offeredFiles.size(), size_t{1});
        // A failed save is the save's failure, in the error box.
        const QString blocked = flight.tmp.filePath(QStringLiteral("plain"));
        // A regular file is put where the path needs a folder, so x.txt cannot be created below it
        // whatever rights the user has.
        morvane::testing::writeBytes(blocked, "x");
        script.answerFile(blocked + QStringLiteral("/x.txt"));
        QTest::mouseClick(w->bt_SaveAs, Qt::LeftButton);
        QCOMPARE(script.boxes.back().icon, QMessageBox::Critical);
        QCOMPARE(script.boxes.back().text, QStringLiteral("Cannot create file ") + blocked + QStringLiteral("/x.txt."));
    }
};

QTEST_MAIN(SaveAsWindowTest)
#include "save_as_window_test.moc"
