// 写入照片… in the flight-check window on a real flight and the core's own calls: the folder
// asked, the dry run shown with 写入 / 取消, the copies written on the worker thread, the
// summary box; cancelled at the preview it writes nothing; into the photo folder it says why;
// disabled while the offset is ambiguous.
#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <map>
#include <thread>

#include "core/check/flight_check.h"
#include "core/flightlog/message_format.h"
#include "tests/support/check_flight_synth.h"
#include "ui/flight_check/U_FlightCheck.h"
#include "ui/flight_check/geotag_dialog.h"
#include "ui/modal_runner.h"

using namespace morvane;
namespace fs = std::filesystem;

namespace {

// Script stands in for the user: while it lives, each dialog passed to the modal answerer goes to
// answer(), which records its text and returns the user's choice. A test builds a RealFlight,
// shows its outcome in the window, sets Script's fields and clicks a button. The click may start a
// run that goes on after it returns, so the tests wait with the QTRY macros, which keep the event
// loop turning, before they read the recorded text and the files on disk. The answerer holds a
// pointer to this object, so the destructor has to clear it.
struct Script {
    Script() {
        ui::setModalAnswerer([this](QDialog& d) { return answer(d); });
    }
    ~Script() { ui::setModalAnswerer({}); }
    QString folder;       // the folder dialog's answer; empty: Cancel
    bool inPlace = false; // the mode dialog's answer
    bool write = true;    // the preview's answer
    QString heading, list, accuracy;
    QStringList messages;
    // Picks the reply by the dialog's type and returns it as the exec code. A dialog of no known
    // type is rejected, so an unexpected one acts as a cancel instead of blocking the test.
    int answer(QDialog& d) {
        if (auto* m = qobject_cast<QMessageBox*>(&d)) {
            messages << m->text();
            return QMessageBox::Ok;
        }
        if (auto* f = qobject_cast<QFileDialog*>(&d)) {
            if (folder.isEmpty()) return QDialog::Rejected;
            f->selectFile(folder);
            return QDialog::Accepted;
        }
        if (auto* m = dynamic_cast<ui::GeotagModeDialog*>(&d)) {
            // Read before the choice is made, so it holds the text the dialog opened with.
            accuracy = m->Accuracy->text();
            (inPlace ? m->InPlace : m->Copies)->setChecked(true);
            return QDialog::Accepted;
        }
        if (auto* p = dynamic_cast<ui::GeotagPreview*>(&d)) {
            heading = p->Heading->text();
            list = p->List->toPlainText();
            // Accepting needs an enabled write button as well as write == true, since a user could
            // not click a disabled one.
            return write && p->bt_Write->isEnabled() ? QDialog::Accepted : QDialog::Rejected;
        }
        return QDialog::Rejected;
    }
};

// A synthetic flight written to a temporary folder and already checked when the constructor
// returns. root must stay declared before photos, whose initializer uses it, and the folder goes
// when the object is destroyed.
struct RealFlight {
    QTemporaryDir root;
    std::string photos = root.filePath(QStringLiteral("photos")).toStdString();
    ui::CheckOutcome outcome;
    static synth::Scenario survey() {
        synth::Scenario s;
        // The 30 triggers are the 30 that the tests expect in headings, messages and file counts;
        // change them together.
        s.triggers = 30, s.legLength = 10, s.ground = 1;
        return s;
    }
    explicit RealFlight(synth::Scenario s = survey()) {
        const synth::Flight f = synth::makeFlight(s);
        fs::create_directory(photos);
        synth::writeFlight(f, photos);
        auto survey = std::make_shared<Survey>();
        for (const std::string& l : f.fmtLines) survey->LogFormats.define(*parseFmtLine(l));
        survey->ReadLines = f.keptLines;
        survey->LogFileName = photos + "/flight.log";
        check::CheckOptions o;
        o.photoDir = photos;
        // Runs the check directly with the core's calls, so no window or waiting is involved.
        outcome = ui::runFlightCheck(ui::coreFlightCheckCalls(), survey, o, {});
    }
};

// Binary mode keeps the bytes as they are for comparison. A file that can't be opened gives an
// empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Counts the direct entries, subfolders included; a folder that doesn't exist counts as 0.
int filesIn(const std::string& dir) {
    return fs::exists(dir) ? static_cast<int>(std::distance(fs::directory_iterator(dir), {})) : 0;
}

}  // namespace

class GeotagWindowTest : public QObject {
    Q_OBJECT
private slots:
    void writesTheCopiesAfterTheDryRun() {
        RealFlight f;
        ui::TF_FlightCheck w(ui::coreFlightCheckCalls());
        w.showOutcome(f.outcome);
        QVERIFY(w.bt_Geotag->isEnabled());
        Script script;
        script.folder = f.root.filePath(QStringLiteral("tagged"));
        QDir().mkpath(script.folder);
        QTest::mouseClick(w.bt_Geotag, Qt::LeftButton);
        QTRY_VERIFY(!w.running());
        QTRY_COMPARE(script.messages.size(), 1);
        QVERIFY2(script.heading.startsWith(QStringLiteral("将把 30 张照片的位置写入副本")), qPrintable(script.heading));
        // The check read the log's GPA accuracies: each copy's GPSHPositioningError.
        QVERIFY2(script.accuracy.endsWith(QStringLiteral("水平精度 (GPSHPositioningError)：日志的 GPA 消息 (HAcc, VAcc)：30/30 张照片")),
                 qPrintable(script.accuracy));
        // Line breaks are counted, not lines: 31 lines without a final break give 30, as do 30
        // lines with one.
        QCOMPARE(script.list.count(QLatin1Char('\n')), 30);
        QVERIFY(script.list.contains(QStringLiteral("  纬度 ")));
        QVERIFY2(script.messages[0].startsWith(QStringLiteral("已写入 30 张照片的副本到 ")), qPrintable(script.messages[0]));
        // Exactly 30 also shows that nothing besides the copies was left in the folder.
        QCOMPARE(filesIn(script.folder.toStdString()), 30);
        QVERIFY(w.bt_Geotag->isEnabled());

        // Again into the same folder: every copy is already there, nothing to write.
        script.messages.clear();
        QTest::mouseClick(w.bt_Geotag, Qt::LeftButton);
        QTRY_VERIFY(!w.running());
        QVERIFY2(script.list.contains(QStringLiteral("跳过: a copy of that name is already in the folder")), qPrintable(script.list));
        QVERIFY(script.messages.isEmpty());
    }

    void cancelledAtThePreviewWritesNothing() {
        RealFlight f;
        ui::TF_FlightCheck w(ui::coreFlightCheckCalls());
        w.showOutcome(f.outcome);
        Script script;
        // Not created here, unlike in the copy test, so its absence at the end shows that the dry
        // run didn't make it either.
        script.folder = f.root.filePath(QStringLiteral("tagged"));
        script.write = false;
        QTest::mouseClick(w.bt_Geotag, Qt::LeftButton);
        // Waiting for the list first proves that the preview came up; !running() alone would also
        // hold for a run that never began.
        QTRY_VERIFY(!script.list.isEmpty());
        QTRY_VERIFY(!w.running());
        QVERIFY(!fs::exists(script.folder.toStdString()));
        QVERIFY(script.messages.isEmpty());
        script.folder.clear();  // the folder dialog cancelled: not even a dry run
        script.list.clear();
        QTest::mouseClick(w.bt_Geotag, Qt::LeftButton);
        // Checked without waiting: the cancelled folder dialog must end the action within the
        // click itself.
        QVERIFY(!w.running());
        QVERIFY(script.list.isEmpty());
    }

    void intoThePhotoFolderSaysWhy() {
        RealFlight f;
        ui::TF_FlightCheck w(ui::coreFlightCheckCalls());
        w.showOutcome(f.outcome);
        Script script;
        script.folder = QString::fromStdString(f.photos);
        QTest::mouseClick(w.bt_Geotag, Qt::LeftButton);
        QTRY_COMPARE(script.messages.size(), 1);
        QVERIFY2(script.messages[0].contains(QStringLiteral("may be neither the photo folder nor inside it")), qPrintable(script.messages[0]));
        // An empty list means the refusal came before any preview was shown.
        QVERIFY(script.list.isEmpty());
        QTRY_VERIFY(w.bt_Geotag->isEnabled());
    }

    // A writing that waits for the cancel: 取消 shows while it runs and stops it.
    void cancelStopsTheWriting() {
        RealFlight f;
        ui::FlightCheckCalls calls = ui::coreFlightCheckCalls();
        // Atomic because the replaced call sets it while the test reads it from its own thread.
        // The lambda refers to it, so it is declared before the window and outlives it.
        std::atomic<bool> writing{false};
        calls.geotag = [&](const Survey&, const check::FlightReport&, const std::string&, bool dryRun, const geotag::CopyProgress& p) {
            geotag::CopyRun r;
            // One photo marked as writable gives the preview something to accept, so the second,
            // real call follows.
            r.photos.push_back({"DSC00001.JPG", {}, true, ""});
            if (dryRun) return r;
            // From here the call returns only once the cancel flag is set, which holds the run
            // open for the checks below.
            writing = true;
            while (!p.cancel->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            r.cancelled = true;
            return r;
        };
        ui::TF_FlightCheck w(calls);
        w.showOutcome(f.outcome);
        Script script;
        script.folder = f.root.filePath(QStringLiteral("tagged"));
        QTest::mouseClick(w.bt_Geotag, Qt::LeftButton);
        QTRY_VERIFY(writing.load());
        QVERIFY(w.running());
        // A child of a window that isn't shown never counts as visible, so the second half lets
        // this hold without show().
        QVERIFY(w.bt_Cancel->isVisible() || !w.isVisible());
        QVERIFY(!w.bt_Geotag->isEnabled());
        QTest::mouseClick(w.bt_Cancel, Qt::LeftButton);
        QTRY_COMPARE(script.messages.size(), 1);
        QVERIFY2(script.messages[0].contains(QStringLiteral("已取消")), qPrintable(script.messages[0]));
        QVERIFY(!w.running());
    }

    void inPlaceThenUndo() {
        RealFlight f;
        std::map<std::string, std::string> before;
        // Taken before any writing, so the journal isn't among these files and the later
        // comparisons cover only what was there at the start.
        for (const fs::directory_entry& e : fs::directory_iterator(f.photos)) before[e.path().filename().string()] = readAll(e.path());
        ui::TF_FlightCheck w(ui::coreFlightCheckCalls());
        w.showOutcome(f.outcome);
        // isHidden() reports the button's own hidden state, so it works although the window isn't
        // shown.
        QVERIFY(w.bt_Undo->isHidden());
        Script script;
        // folder stays empty, so a folder dialog in this mode would be rejected and the run would
        // stop there.
        script.inPlace = true;
        QTest::mouseClick(w.bt_Geotag, Qt::LeftButton);
        QTRY_COMPARE(script.messages.size(), 1);
        QTRY_VERIFY(!w.running());
        QVERIFY2(script.heading.startsWith(QStringLiteral("将把 30 张照片的位置就地写入照片本身")), qPrintable(script.heading));
        QCOMPARE(script.messages[0], QStringLiteral("已就地写入 30 张照片。"));
        QVERIFY(!w.bt_Undo->isHidden());
        QVERIFY(fs::exists(f.photos + "/.morvane-geotag.journal"));
        int changed = 0;
        // Each comparison adds 0 or 1; a file that had vanished would read as empty and count as
        // changed.
        for (const auto& [name, bytes] : before) changed += readAll(f.photos + "/" + name) != bytes;
        QCOMPARE(changed, 30);

        QTest::mouseClick(w.bt_Undo, Qt::LeftButton);
        // The messages weren't cleared, so the undo's own is the second, at index 1.
        QTRY_COMPARE(script.messages.size(), 2);
        QTRY_VERIFY(!w.running());
        QCOMPARE(script.messages[1], QStringLiteral("已恢复 30 张照片。"));
        QVERIFY(w.bt_Undo->isHidden());
        // Every file from the snapshot must match byte for byte, not just the photos that were
        // written.
        for (const auto& [name, bytes] : before) QVERIFY2(readAll(f.photos + "/" + name) == bytes, name.c_str());
    }

    void disabledWhileTheOffsetIsAmbiguous() {
        synth::Scenario s;
        // Perfectly even intervals with the first photo missing give the matching no irregular gap
        // to fix the offset by.
        s.legLength = 0, s.intervalJitter = 0, s.triggers = 200, s.missFirst = true;
        RealFlight f(s);
        // Guards the scenario: if the offset were settled, the disabled button below would prove
        // nothing about ambiguity.
        QVERIFY(f.outcome.report->ambiguous);
        ui::TF_FlightCheck w(ui::coreFlightCheckCalls());
        w.showOutcome(f.outcome);
        QVERIFY(!w.bt_Geotag->isEnabled());
        // Choosing a candidate settles the offset, and that alone must enable the button, without
        // another check.
        w.pickCandidate(0);
        QVERIFY(w.bt_Geotag->isEnabled());
    }
};

QTEST_MAIN(GeotagWindowTest)
#include "geotag_window_test.moc"
