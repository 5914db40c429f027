// What the main window says before and after the commands: the question before 加照片 when
// the lines and the photos differ in number (go on or stop), and the note after 提取POS
// when the flags leave out a position column of the log's format.
#include <QApplication>
#include <QDir>
#include <QTest>

#include "core/flightlog/message_format.h"
#include "tests/support/flight_window.h"

using morvane::testing::FlightWindow;

class PairingCheckTest : public QObject {
    Q_OBJECT

    static QByteArray bytes(TF_log_Main& w) { return morvane::testing::memoText(w); }

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Morvane")); }

    void countQuestionGoOnOrStop_data() {
        QTest::addColumn<int>("photos");
        QTest::addColumn<QString>("text");
        QTest::newRow("a photo short") << 2
                                       << QStringLiteral("共 3 行，照片 2 张：最后 1 行都将重复最后一张照片的名称 IMG_0002.JPG。");
        QTest::newRow("a photo over") << 4 << QStringLiteral("共 3 行，照片 4 张：最后 1 张照片没有对应的行。");
    }
    void countQuestionGoOnOrStop() {
        QFETCH(int, photos);
        QFETCH(QString, text);
        FlightWindow f(photos);
        f.readLog();
        auto& [flight, survey, w, script] = f;
        QTest::mouseClick(w->Button1, Qt::LeftButton);
        script.boxes.clear();
        const QByteArray before = bytes(*w);

        script.answerQuestion(QMessageBox::No);
        QTest::mouseClick(w->bt_CreatPos, Qt::LeftButton);
        QCOMPARE(script.boxes.size(), size_t{1});
        const auto& box = script.boxes[0];
        QCOMPARE(box.caption, QStringLiteral("提示"));
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.format, Qt::PlainText);
        QVERIFY2(box.text.startsWith(text), qPrintable(box.text));
        QVERIFY(box.text.endsWith(QStringLiteral("\n\n要按拍摄时间配对，请停止，用「核对」(Ctrl+K) 的「按时间配对」。\n仍然加照片吗？")));
        QCOMPARE(box.buttons.size(), 2);
        QVERIFY(box.buttons.contains(QStringLiteral("继续")));
        QVERIFY(box.buttons.contains(QStringLiteral("停止")));
        // Stopping leaves the text as it was, and makes no step to undo.
        QCOMPARE(bytes(*w), before);
        const size_t steps = w->commandSteps().undoSteps();

        // Closing the box is stopping too.
        QTest::mouseClick(w->bt_CreatPos, Qt::LeftButton);
        QCOMPARE(bytes(*w), before);
        QCOMPARE(w->commandSteps().undoSteps(), steps);

        script.answerQuestion(QMessageBox::Yes);
        QTest::mouseClick(w->bt_CreatPos, Qt::LeftButton);
        QVERIFY(bytes(*w).startsWith("IMG_0001.JPG     100.0047125,"));
        QCOMPARE(w->commandSteps().undoSteps(), steps + 1);
    }

    // A photo folder gone after the census: the error box names it, no count is asked about,
    // and the text stays as it was.
    void aFolderThatCannotBeListedFailsBeforeTheQuestion() {
        FlightWindow f(3);
        f.readLog();
        auto& [flight, survey, w, script] = f;
        script.boxes.clear();
        const QByteArray before = bytes(*w);
        QDir(flight.dir).removeRecursively();
        QTest::mouseClick(w->bt_CreatPos, Qt::LeftButton);
        QCOMPARE(script.boxes.size(), size_t{1});
        QVERIFY2(script.boxes[0].text.startsWith(QStringLiteral("无法列出照片文件夹 ")), qPrintable(script.boxes[0].text));
        QCOMPARE(script.boxes[0].icon, QMessageBox::Critical);
        QCOMPARE(bytes(*w), before);
    }

    void noQuestionWhenTheCountsAgree() {
        FlightWindow f(3);
        f.readLog();
        auto& [flight, survey, w, script] = f;
        // The user's edits count: a fourth line typed makes the counts differ.
        QTest::mouseClick(w->bt_CreatPos, Qt::LeftButton);
        QCOMPARE(script.boxes.size(), size_t{1});  // the tips only
        w->Memo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(w->Memo1, QStringLiteral("extra"));
        QTest::mouseClick(w->bt_CreatPos, Qt::LeftButton);
        QCOMPARE(script.boxes.size(), size_t{2});
        QVERIFY(script.boxes[1].text.startsWith(QStringLiteral("共 4 行，照片 3 张")));
    }

    void missingLatitudeIsSaidOncePerLog() {
        FlightWindow f(3);
        f.readLog();
        auto& [flight, survey, w, script] = f;
        // Without the log's format nothing is said.
        survey.LogFormats.clear();
        QTest::mouseClick(w->Button1, Qt::LeftButton);
        QCOMPARE(script.boxes.size(), size_t{1});
        // As the fast read finds it in the log.
        survey.LogFormats.define(*morvane::parseFmtLine(morvane::testing::kFlightLog.split('\r').first().toStdString()));
        QTest::mouseClick(w->BT_Fast, Qt::LeftButton);
        QTest::mouseClick(w->Button1, Qt::LeftButton);
        QCOMPARE(script.boxes.size(), size_t{2});
        QCOMPARE(script.boxes[1].caption, QStringLiteral("提示"));
        QCOMPARE(script.boxes[1].text,
                 QStringLiteral("所选字段不含位置列 Lat（字段 4）：结果中没有这一列的值。可在参数设置中勾选。"));
        // The command ran as always, and the status panel keeps its role.
        QVERIFY(bytes(*w).startsWith(" 100.0047125, 571.71,"));
        QCOMPARE(w->StatusBar1->panelText(0), QStringLiteral("处理完总3行."));
        QTest::mouseClick(w->BT_Fast, Qt::LeftButton);
        QTest::mouseClick(w->Button1, Qt::LeftButton);
        QCOMPARE(script.boxes.size(), size_t{2});
        // With Lat chosen nothing is said.
        survey.CamSetV[4] = 1;
        const QString other = flight.dir + QStringLiteral("/second.log");
        morvane::testing::writeBytes(other, morvane::testing::kFlightLog);
        script.answerFile(other);
        QTest::mouseClick(w->Button2, Qt::LeftButton);
        QTest::mouseClick(w->BT_Fast, Qt::LeftButton);
        QTest::mouseClick(w->Button1, Qt::LeftButton);
        QCOMPARE(script.boxes.size(), size_t{3});  // the tips of the second choice only
        // Another log, Lat left out again: said again.
        survey.CamSetV[4] = 0;
        QTest::mouseClick(w->BT_Fast, Qt::LeftButton);
        QTest::mouseClick(w->Button1, Qt::LeftButton);
        QCOMPARE(script.boxes.size(), size_t{4});
        QVERIFY(script.boxes[3].text.startsWith(QStringLiteral("所选字段不含位置列 Lat")));
    }
};

QTEST_MAIN(PairingCheckTest)
#include "pairing_check_test.moc"
