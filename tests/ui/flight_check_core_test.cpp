// The flight-check window with the real core: 按时间配对 gives the text of 提取POS then
// 加照片 for the matched lines only, each with its own photo, and 导出… writes the
// package's file, on a flight whose lines and pairs are worked by hand.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "core/survey/commands.h"
#include "core/flightlog/message_format.h"
#include "tests/support/flight_fixture.h"
#include "ui/flight_check/U_FlightCheck.h"
#include "ui/flight_check/export_dialog.h"
#include "ui/modal_runner.h"
#include "tests/support/window_files.h"

using namespace morvane;

namespace {

// Line 1 is a trigger before the GPS had a week; lines 2 to 6 are the report's triggers.
std::shared_ptr<Survey> handSurvey() {
    auto s = std::make_shared<Survey>();
    // Counted from 1, the names put Lat, Lng and Alt at 4, 5 and 6, the same numbers that index
    // CamSetV below.
    s->LogFormats.define(*parseFmtLine("FMT, 136, 55, CAM, QIHLLeeeccC, TimeUS,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,Roll,Pitch,Yaw"));
    s->ReadLines = "CAM, 1000000, 0, 0, 0, 0, 0.00, 0.00, 0.00, 0.00, 0.00, 0.00\r\n";
    for (int t = 0; t < 5; ++t) {
        char line[160];
        // Only one digit of a number changes with t, so a value tells its line: t = 0 gives Lng
        // 100.004582, Alt 572.21, RelAlt 200.76 and GPSAlt 571.64; t = 3 gives 100.007582, 575.21,
        // 203.76 and 574.64. With t at most 4 the largest digit is 8, so no field gains a second
        // one. Both clocks advance by 10 s a line, TimeUS in microseconds and GPSTime in
        // milliseconds.
        std::snprintf(line, sizeof line, "CAM, %d, %d, 1946, 30.3484544, 100.00%d582, 57%d.21, 20%d.76, 57%d.64, -3.8%d, 3.80, 272.3%d\r\n",
                      377205886 + t * 10000000, 282674400 + t * 10000, 4 + t, 2 + t, t, 1 + t, t, t);
        s->ReadLines += line;
    }
    // The flags are used from index 1, hence the loop's bounds; clearing them first leaves just
    // the three chosen columns on.
    for (int n = 1; n <= FieldFlags::kCount; ++n) s->CamSetV[n] = 0;
    for (int n : {4, 5, 6}) s->CamSetV[n] = 1;  // Lat, Lng, Alt
    return s;
}

// Packs a survey and a report as the window receives them from a finished check. The accuracies
// stay unset here; a test that needs them adds them before showOutcome.
ui::CheckOutcome outcome(std::shared_ptr<Survey> survey, check::FlightReport r) {
    ui::CheckOutcome o;
    o.survey = std::move(survey);
    o.report = testing::shared(std::move(r));
    return o;
}

ui::FlightCheckCalls realCalls() { return ui::coreFlightCheckCalls(); }

std::vector<std::string> linesOf(std::string_view text) {
    // Each view is copied into a string of its own, so the result stays valid after the text it
    // was cut from is gone.
    std::vector<std::string> lines;
    forEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

}  // namespace

// The tests share one pattern: show an outcome, click a button, compare the exact bytes produced.
// The export tests also share the global modal answerer, which has to be set before the click,
// because the dialogs open during it, and cleared afterwards.
class FlightCheckCoreTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Morvane")); }

    void pairingByTimeGivesTheMatchedLinesWithTheirOwnPhotos() {
        auto survey = handSurvey();
        ui::TF_FlightCheck w(realCalls());
        std::string text;
        // Set before the click, since the window hands over the paired text through this callback.
        w.onReplaceText = [&](std::string t) { text = std::move(t); };
        w.showOutcome(outcome(survey, testing::handReport()));
        QTest::mouseClick(w.bt_Pair, Qt::LeftButton);

        // The same as 提取POS on the matched lines (2, 3, 5, 6), then each photo's name.
        MemoryScreen screen;
        const std::vector<std::string> all = linesOf(survey->ReadLines);
        screen.memo().setText(all[1] + "\r\n" + all[2] + "\r\n" + all[4] + "\r\n" + all[5] + "\r\n");
        extractPos(*survey, screen);
        const std::vector<std::string> reduced = linesOf(screen.memo().text());
        // Checked before the loop indexes reduced up to 3.
        QCOMPARE(reduced.size(), size_t{4});
        const char* names[] = {"IMG_0002.JPG", "IMG_0003.JPG", "IMG_0004.JPG", "IMG_0005.JPG"};
        std::string expected;
        for (int i = 0; i < 4; ++i) expected += std::string(names[i]) + "    " + reduced[static_cast<size_t>(i)] + "\r\n";
        QCOMPARE(QByteArray::fromStdString(text), QByteArray::fromStdString(expected));
        QCOMPARE(QByteArray::fromStdString(reduced[2]), QByteArray(" 30.3484544, 100.007582, 575.21,"));
        QVERIFY(w.Note->text().contains(QStringLiteral("略去 1 行")));
    }

    void exportWritesTheLayoutsFile_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("altitude");
        QTest::addColumn<bool>("angles");
        QTest::addColumn<QByteArray>("file");
        // This layout puts longitude before latitude. Altitude choice 0 is the Alt column, and the
        // step from 573.21 to 575.21 is the unmatched trigger left out.
        QTest::newRow("odm") << 0 << 0 << false
                             << QByteArray("EPSG:4326\n"
                                           "IMG_0002.JPG 100.004582 30.3484544 572.21\n"
                                           "IMG_0003.JPG 100.005582 30.3484544 573.21\n"
                                           "IMG_0004.JPG 100.007582 30.3484544 575.21\n"
                                           "IMG_0005.JPG 100.008582 30.3484544 576.21\n");
        // Here latitude comes first, and altitude choice 1 takes RelAlt: 200.76 for the first
        // photo.
        QTest::newRow("pix4d relalt") << 1 << 1 << false
                                      << QByteArray("IMG_0002.JPG,30.3484544,100.004582,200.76\n"
                                                    "IMG_0003.JPG,30.3484544,100.005582,201.76\n"
                                                    "IMG_0004.JPG,30.3484544,100.007582,203.76\n"
                                                    "IMG_0005.JPG,30.3484544,100.008582,204.76\n");
        // Altitude choice 2 takes GPSAlt. The log holds roll, pitch, yaw and the file yaw, pitch,
        // roll, so -3.80 moves from first to last.
        QTest::newRow("metashape gpsalt angles") << 2 << 2 << true
                                                 << QByteArray("label,longitude,latitude,altitude,yaw,pitch,roll\n"
                                                               "IMG_0002.JPG,100.004582,30.3484544,571.64,272.30,3.80,-3.80\n"
                                                               "IMG_0003.JPG,100.005582,30.3484544,572.64,272.31,3.80,-3.81\n"
                                                               "IMG_0004.JPG,100.007582,30.3484544,574.64,272.33,3.80,-3.83\n"
                                                               "IMG_0005.JPG,100.008582,30.3484544,575.64,272.34,3.80,-3.84\n");
    }
    void exportWritesTheLayoutsFile() {
        QFETCH(int, format);
        QFETCH(int, altitude);
        QFETCH(bool, angles);
        QFETCH(QByteArray, file);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("out.txt"));
        ui::TF_FlightCheck w(realCalls());
        w.showOutcome(outcome(handSurvey(), testing::handReport()));
        QStringList messages;
        // One click opens several dialogs in turn, so a single answerer tells them apart by type:
        // the export choices first, then the file name.
        ui::setModalAnswerer([&](QDialog& d) {
            if (auto* e = dynamic_cast<ui::ExportDialog*>(&d)) {
                e->Format->setCurrentIndex(format);
                e->Altitude->setCurrentIndex(altitude);
                e->Angles->setChecked(angles);
                return int(QDialog::Accepted);
            }
            if (auto* f = qobject_cast<QFileDialog*>(&d)) {
                f->selectFile(target);
                return int(QDialog::Accepted);
            }
            // A message box is recorded and dismissed, so an unexpected one fails the test with
            // its text.
            if (auto* m = qobject_cast<QMessageBox*>(&d)) messages << m->text();
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(w.bt_Export, Qt::LeftButton);
        // Cleared before the comparisons: a failed QCOMPARE returns at once, and the answerer
        // would keep references to locals that no longer exist.
        ui::setModalAnswerer({});
        QCOMPARE(messages, QStringList());
        QCOMPARE(testing::readBytes(target), file);
    }

    // UTM of the flight, heights above the ellipsoid (cs2cs 9.1.1), and the log's accuracies
    // as read on the check's worker; the typed EPSG code gives the same file.
    void exportAsksHeightAndSystemAndShowsTheAccuracySource_data() {
        QTest::addColumn<int>("system");
        QTest::addColumn<QString>("code");
        // Longitude 100 lies in UTM zone 47 (96 to 102 degrees east), north of the equator, hence
        // EPSG 32647 in both rows.
        QTest::newRow("utm of the flight") << 1 << QString();
        QTest::newRow("typed code") << 2 << QStringLiteral("32647");
    }
    void exportAsksHeightAndSystemAndShowsTheAccuracySource() {
        QFETCH(int, system);
        QFETCH(QString, code);
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("geo.txt"));
        ui::TF_FlightCheck w(realCalls());
        ui::CheckOutcome o = outcome(handSurvey(), testing::handReport());
        check::GpsAccuracyLog log;
        // Samples lie 0.1 s before the triggers t = 0 to 3, with horizontal accuracies 0.5, 0.6,
        // 0.7 and 0.8. The 0.7 belongs to the unmatched trigger, so it appears in no row of the
        // file.
        for (int t = 0; t < 4; ++t) log.byTimeUs.push_back({377205886 + t * 10000000 - 100000, {0.5 + 0.1 * t, 0.9}});
        o.accuracies = std::make_shared<const check::GpsAccuracyLog>(std::move(log));
        w.showOutcome(std::move(o));
        QString shownAccuracy;
        bool okBeforeCode = true;
        ui::setModalAnswerer([&](QDialog& d) {
            if (auto* e = dynamic_cast<ui::ExportDialog*>(&d)) {
                shownAccuracy = e->Accuracy->text();
                e->Height->setCurrentIndex(1);
                e->System->setCurrentIndex(system);
                // Read after the system is chosen and before the code is typed: with choice 2 and
                // no code yet, OK must be disabled.
                okBeforeCode = e->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->isEnabled();
                e->Epsg->setText(code);
                return int(QDialog::Accepted);
            }
            if (auto* f = qobject_cast<QFileDialog*>(&d)) {
                f->selectFile(target);
                return int(QDialog::Accepted);
            }
            return int(QDialog::Rejected);
        });
        QTest::mouseClick(w.bt_Export, Qt::LeftButton);
        ui::setModalAnswerer({});
        // Three of the four matched triggers have a GPA sample within reach: the last one is 10 s from the nearest.
        QCOMPARE(shownAccuracy, QStringLiteral("日志的 GPA 消息 (HAcc, VAcc)：3/4 张照片"));
        QCOMPARE(okBeforeCode, system != 2);
        // The height drops from 572.21 to 540.278 because the ellipsoid lies about 31.9 m away
        // from the log's height reference here. Three nan fill the columns between height and
        // accuracies, so the accuracies keep their place; the last row has none and ends after the
        // height.
        QCOMPARE(testing::readBytes(target), QByteArray("EPSG:32647\n"
                                                        "IMG_0002.JPG 596551.765 3357825.643 540.278 nan nan nan 0.5 0.9\n"
                                                        "IMG_0003.JPG 596647.882 3357826.495 541.280 nan nan nan 0.6 0.9\n"
                                                        "IMG_0004.JPG 596840.114 3357828.201 543.283 nan nan nan 0.8 0.9\n"
                                                        "IMG_0005.JPG 596936.230 3357829.056 544.285\n"));
        QVERIFY2(w.Note->text().contains(QStringLiteral("高程：椭球高 (WGS 84)；坐标系：EPSG:32647；精度：日志的 GPA")),
                 qPrintable(w.Note->text()));
    }

    void exportRefusesANameTheLayoutCannotHoldAndWritesNothing() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("geo.txt"));
        check::FlightReport r = testing::handReport();
        // The layout separates its fields by spaces, so this name would be read as two. The photo
        // is a matched one and therefore would be written.
        r.photos[2].name = "IMG 0003.JPG";
        ui::TF_FlightCheck w(realCalls());
        w.showOutcome(outcome(handSurvey(), r));
        QStringList messages;
        ui::setModalAnswerer([&](QDialog& d) {
            if (auto* f = qobject_cast<QFileDialog*>(&d)) {
                f->selectFile(target);
                return int(QDialog::Accepted);
            }
            if (auto* m = qobject_cast<QMessageBox*>(&d)) messages << m->text();
            // Also accepts the export dialog, which has no branch here and so keeps its default
            // choices.
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(w.bt_Export, Qt::LeftButton);
        ui::setModalAnswerer({});
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].contains(QStringLiteral("IMG 0003.JPG")), qPrintable(messages[0]));
        // The target was free before the click, so its absence shows that not even a partial file
        // was left.
        QVERIFY(!QFileInfo::exists(target));
    }
};

QTEST_MAIN(FlightCheckCoreTest)
#include "flight_check_core_test.moc"
