// 核对 in the main window: where it stands, the button and Ctrl+K opening the one
// flight-check window, the check's failure in the error box, 按时间配对's text becoming the
// working text through the main window as one step to undo and redo, and the whole road on synthetic flights with
// photos: choose the log, 快速读取, 核对, the pairs against the flight's truth, 按时间配对.
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <QFile>
#include <QPushButton>
#include <QTableView>

#include <map>
#include <memory>

#include "tests/support/box_script.h"
#include "tests/support/ppk_events_synth.h"
#include "core/flightlog/message_format.h"
#include "core/survey/survey.h"
#include "tests/support/flight_window.h"
#include "tests/support/check_flight_synth.h"
#include "ui/flight_check/candidates_panel.h"
#include "ui/U_Morvane_main.h"
#include "ui/flight_check/U_FlightCheck.h"
#include "ui/flight_check/flight_table_model.h"
#include "ui/flight_check/export_dialog.h"
#include "ui/modal_runner.h"
#include "ui/memo_screen.h"

using morvane::testing::BoxScript;
using morvane::testing::cp936Bytes;
using morvane::testing::cp936Path;
namespace synth = morvane::synth;

// Drives a real main window over flights that the synth helpers write to a temporary folder, so
// the expected pairs are known beforehand. Each test gets a fresh folder and survey from init;
// tests that need only the window build a local one, while the others go through checkedWindow,
// which chooses the log, reads it, clicks 核对 and waits for the check to end. The tests then click
// in the flight-check window and compare its report, its labels and the main window's text with
// the flight's truth. The check ends asynchronously, so nothing in its report may be looked at
// before running() turns false.
class FlightCheckMainTest : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> tmp_;
    // Declared before window_, so that it is destroyed after the window that was built on it.
    std::unique_ptr<morvane::Survey> survey_;
    // Held by the fixture and not by the helper, because checkedWindow returns a reference that
    // must stay valid until the test ends.
    std::unique_ptr<TF_log_Main> window_;
    // Kept beyond checkedWindow so that a test can read the boxes already recorded and queue
    // further answers for later clicks.
    std::unique_ptr<BoxScript> script_;

    // The path handed over lies in the test's own temporary folder, so windows of different tests
    // share no files there. tmp_ and survey_ must already be set, which init sees to.
    std::unique_ptr<TF_log_Main> makeWindow() {
        return std::make_unique<TF_log_Main>(*survey_, cp936Path(tmp_->filePath(QStringLiteral("P_Morvane"))));
    }
    // The working text with its line ends as \r\n. Memo1's toPlainText gives \n for the same text,
    // so expected values differ between the two: "Memo1\r\n" here, "Memo1\n" there.
    static QByteArray bytes(TF_log_Main& w) { return morvane::testing::memoText(w); }

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Morvane")); }
    // Qt Test calls this before each test function and again for each data row. Assigning tmp_
    // deletes the previous temporary folder, so cleanup must already have taken down the window
    // that used it.
    void init() {
        tmp_ = std::make_unique<QTemporaryDir>();
        survey_ = std::make_unique<morvane::Survey>();
    }
    // Runs after a failed test too. The script goes first and the window second, both while the
    // survey and the folder still exist; init replaces those two only afterwards.
    void cleanup() {
        script_.reset();
        window_.reset();
    }

    void checkButtonStandsInTheFreeSpaceOfThePanel() {
        auto w = makeWindow();
        w->show();
        QCOMPARE(w->bt_Check->parentWidget(), w->Panel1);
        // The button covers x from 488 up to 544 (488 + 56), which leaves 8 px before 存盘 at 552.
        // Making it wider by more than 8 px would break the overlap check below.
        QCOMPARE(w->bt_Check->geometry(), QRect(488, 8, 56, 25));
        QCOMPARE(w->bt_Check->font(), w->Button3->font());
        // Between 加照片 (ends at 419) and 存盘 (starts at 552), overlapping neither.
        QVERIFY(!w->bt_Check->geometry().intersects(w->bt_CreatPos->geometry()));
        QVERIFY(!w->bt_Check->geometry().intersects(w->Button3->geometry()));
        QVERIFY(!w->bt_Check->isDefault());
    }

    // Two rows have byKey true; the test tells them apart by the word "keyword" in the row's name,
    // so renaming that row would silently move the focus to the text area.
    void buttonAndCtrlKOpenTheOneFlightCheckWindowAndAFailureSaysWhy_data() {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("button") << false;
        QTest::newRow("Ctrl+K in the text area") << true;
        QTest::newRow("Ctrl+K in the keyword box") << true;
    }
    // Opens the check by mouse or key with no log read, feeds it a file it must refuse, and
    // expects one error box, a flight-check window that stays hidden, and untouched main window
    // controls. A second click must then come back to the same window object.
    void buttonAndCtrlKOpenTheOneFlightCheckWindowAndAFailureSaysWhy() {
        QFETCH(bool, byKey);
        auto w = makeWindow();
        w->show();
        w->activateWindow();
        // Qt delivers a shortcut only in the active window; without this wait the Ctrl+K rows
        // could press the key before the window can react.
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        BoxScript script;
        // No log read: 核对 asks for a PPK event file and the photos' folder; a file that is no
        // event file is refused, and the error box says why.
        QTemporaryDir dir;
        QFile notEvents(dir.filePath(QStringLiteral("notes.txt")));
        QVERIFY(notEvents.open(QIODevice::WriteOnly));
        notEvents.write("GPS, 1, 2\n");
        notEvents.close();
        // Queued before the click and in the order of the questions: first the event file, then
        // the photos' folder.
        script.answerFile(notEvents.fileName());
        script.answerFile(dir.path());
        QWidget* focus = QByteArray(QTest::currentDataTag()).contains("keyword") ? static_cast<QWidget*>(w->Edit1) : w->Memo1;
        focus->setFocus();
        // The cursor goes inside "CAM" on purpose. Some platforms bind Ctrl+K in a line edit to
        // deleting up to the end of the line, which from position 1 would leave "C"; the text
        // check further down would show that the key was taken as an edit.
        if (auto* e = qobject_cast<QLineEdit*>(focus)) e->setCursorPosition(1);
        if (byKey)
            QTest::keyClick(focus, Qt::Key_K, Qt::ControlModifier);
        else
            QTest::mouseClick(w->bt_Check, Qt::LeftButton);
        // Checked by itself first, since the following lines dereference the pointer.
        QVERIFY(w->flightCheck());
        QTRY_VERIFY(!w->flightCheck()->running());
        QCOMPARE(script.boxes.size(), size_t{1});
        QCOMPARE(script.boxes[0].icon, QMessageBox::Critical);
        QVERIFY(!script.boxes[0].text.isEmpty());
        QVERIFY(!w->flightCheck()->isVisible());
        // Both controls still hold their starting texts, so the failed check wrote nothing and the
        // key press was not also taken as typing.
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("Memo1\n"));
        QCOMPARE(w->Edit1->text(), QStringLiteral("CAM"));

        morvane::ui::TF_FlightCheck* first = w->flightCheck();
        // Comparing addresses proves the reuse: a second window would have another address even if
        // it looked the same.
        QTest::mouseClick(w->bt_Check, Qt::LeftButton);
        QTRY_VERIFY(!w->flightCheck()->running());
        QCOMPARE(w->flightCheck(), first);
    }

    // A shown main window that chose the flight's log, read it and ran 核对 to its end.
    TF_log_Main& checkedWindow(const QString& log) {
        // A second call in the same test would destroy the window of the first, and with it
        // whatever reference the first call returned.
        window_ = makeWindow();
        TF_log_Main& w = *window_;
        w.show();
        script_ = std::make_unique<BoxScript>();
        morvane::testing::chooseAndRead(w, *script_, log);
        QTest::mouseClick(w.bt_Check, Qt::LeftButton);
        // QVERIFY cannot be used here: on failure it does a plain return, which does not compile
        // in a function that returns a reference. qFatal ends the whole test run instead.
        if (!w.flightCheck()) qFatal("核对 opened no flight-check window");
        // qWaitFor keeps processing events while it waits, up to 20 seconds, so the finished check
        // can still be handed to the window during the wait.
        if (!QTest::qWaitFor([&] { return !w.flightCheck()->running(); }, 20000)) qFatal("the check did not end");
        return w;
    }

    // Writes the flight to a folder named after the scenario and returns the log's path. The
    // flight goes back through the reference, so the test can compare the report with what really
    // happened; scenarios in one test need different names to get different folders.
    QString writeFlight(const synth::Scenario& scenario, synth::Flight& flight) {
        const QString folder = tmp_->filePath(QString::fromStdString("flight-" + scenario.name));
        QDir().mkpath(folder);
        flight = synth::makeFlight(scenario);
        synth::writeFlight(flight, folder.toStdString());
        return folder + QStringLiteral("/flight.log");
    }

    // checkedWindow on a plain flight: 30 triggers, each with its photo.
    TF_log_Main& checkedPlainFlight(const std::string& name) {
        synth::Scenario scenario;
        scenario.name = name;
        scenario.triggers = 30;
        scenario.legLength = 10;
        synth::Flight flight;
        // The flight itself is dropped after writing; callers of this helper need only the window,
        // as all 30 triggers have their photo.
        return checkedWindow(writeFlight(scenario, flight));
    }

    // The figures follow from the scenario: 40 triggers less 1 missed give 39 photos in flight,
    // and 2 ground shots make 41 photos, of which 39 can be paired. The test checks each pair
    // against the flight, then the table, then the text that 按时间配对 writes.
    void groundShotsAndAMissedTriggerArePairedByTime() {
        synth::Scenario scenario;
        scenario.name = "two-ground-one-missed";
        scenario.seed = 2024;
        scenario.triggers = 40;
        scenario.legLength = 10;
        scenario.turnSeconds = 9;
        scenario.ground = 2;
        scenario.missed = 1;
        scenario.zoneHours = 8;
        scenario.offsetTag = true;
        synth::Flight flight;
        const QString log = writeFlight(scenario, flight);
        TF_log_Main* w = &checkedWindow(log);
        const BoxScript& script = *script_;
        morvane::ui::TF_FlightCheck& check = *w->flightCheck();
        QVERIFY(check.isVisible());
        QCOMPARE(script.boxes.size(), size_t{1});  // the tips only
        const morvane::check::FlightReport& r = *check.report();
        QCOMPARE(r.photos.size(), size_t{41});
        QCOMPARE(r.triggers.size(), size_t{40});
        QCOMPARE(r.matched, 39);
        // The message adds the number of candidates and the second one's pairs. With fewer than
        // two candidates it prints -1 instead of reading past the end.
        QVERIFY2(!r.ambiguous, qPrintable(check.Summary->text() + QString::number(r.candidates.size()) + QString::number(r.candidates.size() > 1 ? r.candidates[1].pairs : -1)));
        QVERIFY(check.Summary->text().startsWith(QStringLiteral("照片 41 · 触发 40 · 配对 39")));

        // Every photo with its own trigger line, as the flight happened.
        std::map<std::string, int64_t> truth;
        for (const synth::Photo& p : flight.photos) truth[p.name] = p.line;
        int64_t missedLine = 0;
        for (const auto& t : r.triggers) {
            if (t.photo < 0) missedLine = t.line;
        }
        for (const auto& p : r.photos) {
            const int64_t line = p.trigger < 0 ? 0 : r.triggers[static_cast<size_t>(p.trigger)].line;
            // at() throws for a name the flight does not hold. operator[] would insert a 0
            // instead, and an unknown unpaired photo would then pass.
            QCOMPARE(line, truth.at(p.name));
        }
        // In the table the two ground shots and the missed trigger come first.
        const auto cellText = [&](int row, int col) { return check.Table->model()->index(row, col).data().toString(); };
        QCOMPARE(cellText(0, 0), QString::fromStdString(flight.photos[0].name));
        QCOMPARE(cellText(1, 0), QString::fromStdString(flight.photos[1].name));
        QCOMPARE(cellText(2, morvane::ui::FlightTableModel::TriggerLine), QString::number(missedLine));

        QTest::mouseClick(check.bt_Pair, Qt::LeftButton);
        // The text ends with a line break, which would give an empty last part; SkipEmptyParts
        // keeps the count equal to the number of paired lines.
        const QStringList lines = w->Memo1->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QVERIFY2(lines.size() == 39, qPrintable(lines.join(QLatin1Char('\n'))));
        // Each line's own photo: the n-th paired line is the n-th matched trigger's.
        int n = 0;
        // Triggers are walked in report order and n moves on only for those with a photo, so a
        // skipped trigger shifts nothing. The index stays in range because 39 lines and 39 matches
        // were checked above.
        for (const auto& t : r.triggers) {
            if (t.photo < 0) continue;
            QVERIFY(lines[n++].startsWith(QString::fromStdString(r.photos[static_cast<size_t>(t.photo)].name) + QStringLiteral("    ")));
        }
        QVERIFY2(check.Note->text().contains(QStringLiteral("略去 1 行")), qPrintable(check.Note->text()));
    }

    // 载入PPK事件… after a log's check: the events become the triggers, the note names what the
    // receiver did not mark, and 按时间配对 writes the events' positions.
    void ppkEventsCheckAgainWithTheLogsLinesCompared() {
        synth::Scenario scenario;
        scenario.name = "ppk";
        scenario.seed = 31;
        scenario.triggers = 40;
        scenario.legLength = 10;
        scenario.missed = 1;
        synth::Flight flight;
        const QString log = writeFlight(scenario, flight);
        const synth::EventFile events = synth::makeEventFile(flight, {}, {});
        const QString eventPath = tmp_->filePath(QStringLiteral("events.pos"));
        QFile f(eventPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(events.text.data(), static_cast<qint64>(events.text.size()));
        f.close();
        TF_log_Main* w = &checkedWindow(log);
        morvane::ui::TF_FlightCheck& check = *w->flightCheck();
        // The answer must be queued before the click, because the file dialog is asked for while
        // the click is being handled.
        script_->answerFile(eventPath);
        QTest::mouseClick(check.bt_LoadEvents, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!check.running(), 20000);
        // Fetched only after the second check has ended; a reference taken from the log's own
        // check would not show the events as triggers.
        const morvane::check::FlightReport& r = *check.report();
        QCOMPARE(static_cast<int>(r.triggers.size()), events.events - 6);  // 4 float and 2 single left out
        for (const auto& p : r.photos) {
            const auto t = events.ofPhoto.find(p.name);
            // Paired exactly when the photo has an event of quality 1: a photo with no event, or
            // one of lower quality, must stay unpaired. The end() test comes first, so a missing
            // entry is never dereferenced.
            QCOMPARE(p.trigger >= 0, t != events.ofPhoto.end() && t->second.quality == 1);
            if (p.trigger >= 0) QCOMPARE(r.triggers[static_cast<size_t>(p.trigger)].fileLine, t->second.line);
        }
        const QString note = check.Note->text();
        QVERIFY2(note.contains(QStringLiteral("6 个低于固定解未配对")), qPrintable(note));
        QVERIFY2(note.contains(QStringLiteral("%1 行未被接收机标记").arg(events.unmarkedPhotos.size() + 1)), qPrintable(note));
        QVERIFY2(note.contains(QStringLiteral("%1 个事件无触发行").arg(events.extraLines.size())), qPrintable(note));
        QTest::mouseClick(check.bt_Pair, Qt::LeftButton);
        const QStringList lines = w->Memo1->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), r.matched);
        QVERIFY2(lines[0].count(QLatin1Char(',')) == 7, qPrintable(lines[0]));
    }

    // The check's worker reads the log a second time for its GPA accuracies: 导出… shows them.
    void theChecksSecondPassGivesTheExportItsAccuracies() {
        TF_log_Main& w = checkedPlainFlight("accuracies");
        morvane::ui::TF_FlightCheck& check = *w.flightCheck();
        QString shown;
        // The label is read inside the answerer, while the dialog is known to exist, and Rejected
        // then leaves the export. The lambda holds the local shown by reference, so it has to be
        // removed again before the test returns.
        morvane::ui::setModalAnswerer([&](QDialog& d) {
            if (auto* e = dynamic_cast<morvane::ui::ExportDialog*>(&d)) shown = e->Accuracy->text();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(check.bt_Export, Qt::LeftButton);
        morvane::ui::setModalAnswerer({});
        QCOMPARE(shown, QStringLiteral("日志的 GPA 消息 (HAcc, VAcc)：30/30 张照片"));
    }

    void ambiguousFlightWaitsForThePick() {
        synth::Scenario scenario;
        for (const synth::Scenario& s : synth::standardScenarios())
            if (s.name == "ambiguous-last-missed") scenario = s;
        // If no standard scenario had this name, the loop would leave a default one behind; this
        // stops the test before it runs on the wrong flight.
        QCOMPARE(QString::fromStdString(scenario.name), QStringLiteral("ambiguous-last-missed"));
        synth::Flight flight;
        const QString log = writeFlight(scenario, flight);
        TF_log_Main* w = &checkedWindow(log);
        morvane::ui::TF_FlightCheck& check = *w->flightCheck();
        QVERIFY(check.report()->ambiguous);
        QVERIFY(check.blocked());
        QVERIFY(!check.bt_Pair->isEnabled());
        QCOMPARE(check.Candidates->pickButtons.size(), size_t{2});
        const QString before = w->Memo1->toPlainText();

        // The candidate that pairs as the flight happened: its first photo on its true line.
        std::map<std::string, int64_t> truth;
        for (const synth::Photo& p : flight.photos) truth[p.name] = p.line;
        int right = -1;
        for (int i = 0; i < 2; ++i) {
            // Called directly, without the buttons, to try both candidates in turn. The report is
            // fetched anew after each pick, since each candidate has its own pairs.
            check.pickCandidate(i);
            const auto& r = *check.report();
            // Starting from matched > 0 keeps a report that paired nothing from counting as right.
            bool all = r.matched > 0;
            for (const auto& p : r.photos)
                all = all && (p.trigger < 0 ? 0 : r.triggers[static_cast<size_t>(p.trigger)].line) == truth.at(p.name);
            if (all) right = i;
        }
        QVERIFY2(right >= 0, "one of the two candidates pairs as the flight happened");
        // Picking changes only the flight-check window; the working text waits for 按时间配对.
        QCOMPARE(w->Memo1->toPlainText(), before);
        // The loop ended on candidate 1. If 0 is right, this click switches back to it; if 1 is
        // right, it is already the picked one and the state stays as needed.
        QTest::mouseClick(check.Candidates->pickButtons[static_cast<size_t>(right)], Qt::LeftButton);
        QVERIFY(check.bt_Pair->isEnabled());
        QTest::mouseClick(check.bt_Pair, Qt::LeftButton);
        QCOMPARE(w->Memo1->toPlainText().count(QLatin1Char('\n')), check.report()->matched);
    }

    void logWithoutTheTriggersFormatSaysSoInTheErrorBox() {
        const QString folder = tmp_->filePath(QStringLiteral("no-fmt"));
        QDir().mkpath(folder);
        const QString log = folder + QStringLiteral("/flight.log");
        // The log holds a CAM line but no FMT record that describes its fields. The fast read
        // still takes the line, while the check fails.
        morvane::testing::writeBytes(log, "PARM, 1, CAM_DURATION, 10\r\n"
                                          "CAM, 60000000, 200000613, 2300, 30.3484844, 100.0045820, 571.76\r\n");
        TF_log_Main* w = &checkedWindow(log);
        const BoxScript& script = *script_;
        // Box 0 is the tips shown around the read, box 1 the check's failure.
        QCOMPARE(script.boxes.size(), size_t{2});
        QCOMPARE(script.boxes[1].icon, QMessageBox::Critical);
        QVERIFY2(script.boxes[1].text.contains(QStringLiteral("FMT")), qPrintable(script.boxes[1].text));
        QVERIFY(!w->flightCheck()->isVisible());
        // The read's lines stay in the text area.
        QVERIFY(w->Memo1->toPlainText().startsWith(QStringLiteral("CAM, 60000000")));
    }

    void editsSinceTheFastReadAreNamedBeforePairing() {
        TF_log_Main* w = &checkedPlainFlight("plain");
        morvane::ui::TF_FlightCheck& check = *w->flightCheck();
        QVERIFY(check.report() && check.report()->allMatched());
        QCOMPARE(check.Summary->palette().color(QPalette::WindowText), QColor(0, 130, 40));
        QCOMPARE(check.Note->text(), QString());
        // An edit in the text area: the next look at the check says that it will not count.
        w->Memo1->appendPlainText(QStringLiteral("typed"));
        // A second click runs the check again, and the note about the edit belongs to that run;
        // the first run had left the note empty.
        QTest::mouseClick(w->bt_Check, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!check.running(), 20000);
        QVERIFY2(check.Note->text().contains(QStringLiteral("修改不计入")), qPrintable(check.Note->text()));
        QTest::mouseClick(check.bt_Pair, Qt::LeftButton);
        // Pairing starts from the lines of the fast read and not from the text area, so the typed
        // line is gone and exactly 30 paired lines remain.
        QVERIFY(!w->Memo1->toPlainText().contains(QStringLiteral("typed")));
        QCOMPARE(w->Memo1->toPlainText().count(QLatin1Char('\n')), 30);
    }

    // Follows three states of the text: the start, the read and the pairing. Undo and redo must
    // move between them in whole steps and bring back the same bytes.
    void pairingByTimeIsOneStepThatCtrlZUndoesAndCtrlYRedoes() {
        TF_log_Main& w = checkedPlainFlight("undo");
        morvane::ui::TF_FlightCheck& check = *w.flightCheck();
        QVERIFY(check.report() && check.report()->allMatched());
        const QByteArray read = bytes(w);
        // Taken after the read, so the later comparison counts only what pairing adds.
        const size_t steps = w.commandSteps().undoSteps();
        QTest::mouseClick(check.bt_Pair, Qt::LeftButton);
        const QByteArray paired = bytes(w);
        QVERIFY(paired != read);
        QCOMPARE(paired.count("\r\n"), qsizetype{30});
        QVERIFY(paired.startsWith(QByteArray::fromStdString(check.report()->photos[0].name) + "    "));
        QCOMPARE(w.commandSteps().undoSteps(), steps + 1);
        QTest::keyClick(w.Memo1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(bytes(w), read);
        QTest::keyClick(w.Memo1, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(bytes(w), paired);
        // One step: the undo before it goes back past the read, to the start.
        QTest::keyClick(w.Memo1, Qt::Key_Z, Qt::ControlModifier);
        // The first undo goes from paired to read, the second from read to the start text; two
        // redos then walk the same way forward.
        QTest::keyClick(w.Memo1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(bytes(w), QByteArray("Memo1\r\n"));
        QTest::keyClick(w.Memo1, Qt::Key_Y, Qt::ControlModifier);
        QTest::keyClick(w.Memo1, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(bytes(w), paired);
    }

    void pairedTextBecomesTheWorkingTextAsOneCommand() {
        auto w = makeWindow();
        w->show();
        // The user's edit is taken first, then replaced whole, and the area shows the bytes.
        w->Memo1->setPlainText(QStringLiteral("typed\n"));
        // setPlainText clears the modified flag, so it is set by hand to make the text look like
        // the user's own typing.
        w->Memo1->setModified(true);
        // A Chinese file name and \r\n line ends are both in the bytes, so the text shown below
        // proves that the code page is decoded and the line ends are converted.
        const QByteArray paired = cp936Bytes(QStringLiteral("IMG_0002.JPG    1,2,\r\n照片.JPG    3,4,\r\n"));
        w->replaceWorkingText(paired.toStdString());
        QCOMPARE(w->Memo1->toPlainText(), QStringLiteral("IMG_0002.JPG    1,2,\n照片.JPG    3,4,\n"));
        QVERIFY(!w->Memo1->isModified());
    }
};

// Supplies main() with a QApplication and runs the private slots. The .moc include after it is
// needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(FlightCheckMainTest)
#include "flight_check_main_test.moc"
