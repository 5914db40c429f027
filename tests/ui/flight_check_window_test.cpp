// The flight-check window on reports filled in by hand: the summary's figures and colour,
// the table's rows, order and sorting, one selection shared by the table, the map and the
// timeline, the ambiguous offset blocking pairing and export until a candidate is picked,
// the pairing and export wired to the core calls with the dialogs answered, and a running
// check that is cancelled or fails leaving what the window showed.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTableView>

#include "core/check/report_text.h"
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>
#include <QHelpEvent>

#include <atomic>
#include <thread>
#include <filesystem>
#include <fstream>

#include "core/failures.h"
#include "core/platform/codec.h"
#include "tests/support/flight_fixture.h"
#include "ui/flight_check/U_FlightCheck.h"
#include "ui/flight_check/candidates_panel.h"
#include "ui/flight_check/check_colours.h"
#include "ui/flight_check/check_texts.h"
#include "ui/flight_check/export_dialog.h"
#include "ui/flight_check/flight_table_model.h"
#include "ui/flight_check/map_widget.h"
#include "ui/flight_check/timeline_widget.h"
#include "ui/modal_runner.h"
#include "tests/support/window_files.h"

using namespace morvane;
using morvane::testing::FixtureShape;
using morvane::testing::handReport;
using morvane::testing::shared;
using ui::FlightRow;
using ui::TF_FlightCheck;

namespace {

// Answers the window's modal dialogs: the export options as set by onExport, the file
// dialog with the queued name (empty: Cancel); records every message box.
struct DialogScript {
    // Installs this object as the answerer through its this pointer, so the script must stay where
    // it was built: a copy or a move would leave the answerer pointing at the old object.
    DialogScript() {
        ui::setModalAnswerer([this](QDialog& d) { return answer(d); });
    }
    // Takes the answerer out again, so that no dialog opened later calls into a destroyed script.
    ~DialogScript() { ui::setModalAnswerer({}); }
    // By default the export options are accepted as the dialog offers them. A test replaces this
    // to set the options first, or returns false to cancel.
    std::function<bool(ui::ExportDialog&)> onExport = [](ui::ExportDialog&) { return true; };
    // Looked up when the file dialog opens, so a test can change it between two clicks.
    QString file;
    QStringList messages;
    // Counts cancelled file dialogs as well, which lets a test tell "never asked" from "asked and
    // cancelled".
    int fileDialogs = 0;

    // Picks the answer by the dialog's class. Each class is a QDialog, so the cast decides; a kind
    // not named here is rejected, and an unexpected dialog therefore cannot hold the test up.
    int answer(QDialog& d) {
        if (auto* m = qobject_cast<QMessageBox*>(&d)) {
            messages << m->text();
            return QMessageBox::Ok;
        }
        if (auto* f = qobject_cast<QFileDialog*>(&d)) {
            ++fileDialogs;
            if (file.isEmpty()) return QDialog::Rejected;
            // The name is set before accepting, because the caller reads the selected file from
            // the dialog afterwards.
            f->selectFile(file);
            return QDialog::Accepted;
        }
        if (auto* e = dynamic_cast<ui::ExportDialog*>(&d)) return onExport(*e) ? QDialog::Accepted : QDialog::Rejected;
        return QDialog::Rejected;
    }
};

// Calls that each throw a Failure of their own. A test replaces just the ones it expects, so an
// unexpected call fails with a text that names it instead of returning a plausible result.
ui::FlightCheckCalls refusingCalls() {
    ui::FlightCheckCalls calls;
    calls.check = [](const Survey&, const check::CheckOptions&, const check::CheckProgress&) -> check::FlightReport {
        throw Failure("no check in this test");
    };
    calls.rematch = [](const check::FlightReport&, check::Micros) -> check::FlightReport {
        throw Failure("no matching in this test");
    };
    calls.pair = [](const Survey&, const check::FlightReport&) -> std::string { throw Failure("no pairing in this test"); };
    calls.exportPairs = [](const Survey&, const check::FlightReport&, const check::ExportOptions&) -> check::ExportResult {
        throw Failure("no export in this test");
    };
    return calls;
}

// Builds the outcome a finished check would deliver, so that most tests can draw a report without
// a worker thread. The previews must be in the order of the report's candidates, as the panel
// shows the two side by side.
ui::CheckOutcome outcomeOf(check::FlightReport r, std::vector<check::FlightReport> previews = {}) {
    ui::CheckOutcome o;
    auto survey = std::make_shared<Survey>();
    survey->LogDir = "/tmp/";
    o.survey = survey;
    o.report = shared(std::move(r));
    for (auto& p : previews) o.previews.push_back(shared(std::move(p)));
    return o;
}

// Reads through the view's own model, so row means the row as now displayed and follows the
// sorting.
QString cell(TF_FlightCheck& w, int row, int column) {
    return w.Table->model()->index(row, column).data().toString();
}

// The ambiguous case: the same five photos, paired one interval earlier or later.
check::FlightReport ambiguousReport() {
    // Starts from a fully matched report and adds two candidates with 5 pairs each. Their offsets
    // are 10 seconds apart, which is the interval between triggers, so shifting by one trigger
    // matches equally well.
    check::FlightReport r = handReport({false, false});
    r.ambiguous = true;
    r.candidates = {{r.offset, 5}, {r.offset + std::chrono::seconds(10), 5}};
    r.verdict = "the clock offset is ambiguous";
    return r;
}

}  // namespace

// Most tests hand a finished outcome straight to showOutcome and then look at the widgets, click
// them, or replace one core call to see what reaches it. The tests of a running check use runCheck
// instead, with a fake check that executes on the worker thread, and wait for running() to turn
// false. Dialogs are answered by a DialogScript, which has to exist before the action that opens
// them. Rows are named by a trigger index and a photo index, with -1 where one of the two is
// absent.
class FlightCheckWindowTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Morvane")); }

    // The fixture starts from 5 triggers and 5 photos. A ground shot adds a photo and a missed
    // trigger takes one away: with both, 5 + 1 - 1 = 5 photos but only 4 pairs, so equal photo and
    // trigger counts do not mean that all match.
    void summaryGivesTheFiguresGreenOnlyWhenAllMatch_data() {
        QTest::addColumn<bool>("groundShot");
        QTest::addColumn<bool>("missedTrigger");
        QTest::addColumn<QString>("figures");
        QTest::addColumn<bool>("green");
        QTest::newRow("ground shot and missed trigger") << true << true << "照片 5 · 触发 5 · 配对 4" << false;
        QTest::newRow("ground shot only") << true << false << "照片 6 · 触发 5 · 配对 5" << false;
        QTest::newRow("missed trigger only") << false << true << "照片 4 · 触发 5 · 配对 4" << false;
        QTest::newRow("all matched") << false << false << "照片 5 · 触发 5 · 配对 5" << true;
    }
    void summaryGivesTheFiguresGreenOnlyWhenAllMatch() {
        QFETCH(bool, groundShot);
        QFETCH(bool, missedTrigger);
        QFETCH(QString, figures);
        QFETCH(bool, green);
        TF_FlightCheck w(refusingCalls());
        const check::FlightReport r = handReport({groundShot, missedTrigger});
        w.showOutcome(outcomeOf(r));
        const QString text = w.Summary->text();
        QVERIFY2(text.startsWith(figures), qPrintable(text));
        // One offset in three forms: 8 hours and 3.25 seconds is 28800 + 3.25 = 28803.250 s, read
        // as zone UTC+08:00 with the camera 3.25 s fast, shown as 3.3.
        QVERIFY2(text.contains(QStringLiteral("时钟偏差 UTC+08:00，相机快 3.3 秒 (+08:00:03.250, +28803.250 s)")), qPrintable(text));
        // The verdict in Chinese, like the labels: no English in the line.
        QVERIFY2(text.endsWith(QString::fromStdString(check::verdictOf(r, morvane::Language::Chinese, check::Reader::Window))), qPrintable(text));
        // A second guard on the language: the word "pair" would betray an English verdict in the
        // line.
        QVERIFY2(!text.contains(QStringLiteral("pair")), qPrintable(text));
        const QColor colour = w.Summary->palette().color(QPalette::WindowText);
        QCOMPARE(colour, green ? ui::colours::good() : ui::colours::unmatched());
    }

    void offsetsReadAsSignedClockTimes_data() {
        QTest::addColumn<qint64>("micros");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64{0} << "+00:00:00.000 (+0.000 s)";
        // 3723.5 seconds are 1 hour, 2 minutes and 3.5 seconds. The sign stands once, before the
        // whole clock time.
        QTest::newRow("negative") << qint64{-3723500000} << "-01:02:03.500 (-3723.500 s)";
        // 31536000 seconds are 365 days, or 8760 hours: hours run on past 24 and never turn into
        // days.
        QTest::newRow("a year off") << qint64{31536000000000} << "+8760:00:00.000 (+31536000.000 s)";
        // Rounded once, to the nearest millisecond: no "-0.000", and a candidate's -48.9806 s
        // reads as the summary's -48.981.
        QTest::newRow("below half a millisecond") << qint64{-499} << "+00:00:00.000 (+0.000 s)";
        // -999 microseconds round to -1 millisecond and keep their sign, while -499 in the row
        // above round to 0 and must lose it.
        QTest::newRow("below a millisecond") << qint64{-999} << "-00:00:00.001 (-0.001 s)";
        QTest::newRow("rounded, not cut") << qint64{-48980600} << "-00:00:48.981 (-48.981 s)";
    }
    void offsetsReadAsSignedClockTimes() {
        QFETCH(qint64, micros);
        QFETCH(QString, text);
        QCOMPARE(ui::offsetText(check::Micros(micros)), text);
    }

    void tableListsWhatWentWrongFirst() {
        TF_FlightCheck w(refusingCalls());
        w.showOutcome(outcomeOf(handReport()));
        // Five triggers give five rows, and the ground shot, which belongs to none of them, adds
        // the sixth.
        QCOMPARE(w.Table->model()->rowCount(), 6);
        using M = ui::FlightTableModel;
        // The ground shot, then the trigger without a photo, then the pairs in log order.
        QCOMPARE(cell(w, 0, M::Photo), QStringLiteral("IMG_0001.JPG"));
        QCOMPARE(cell(w, 0, M::TriggerLine), QStringLiteral("(无触发)"));
        // The photo's time is shown as the camera had it. Less the offset of 08:00:03.250 it is
        // 07:58:00.000, two minutes before the first trigger at 08:00:00.
        QCOMPARE(cell(w, 0, M::PhotoTime), QStringLiteral("2017-04-23 15:58:03.250"));
        QCOMPARE(cell(w, 1, M::Photo), QStringLiteral("(无照片)"));
        QCOMPARE(cell(w, 1, M::TriggerLine), QStringLiteral("4"));
        QCOMPARE(cell(w, 1, M::TriggerTime), QStringLiteral("2017-04-23 08:00:20.000"));
        QCOMPARE(cell(w, 1, M::Lng), QStringLiteral("100.006582"));
        // The residual grows by 0.010 s per trigger. 0.170 is absent because it would belong to
        // trigger 2, which has no photo.
        const QStringList pairs[] = {{"IMG_0002.JPG", "2", "0.150"}, {"IMG_0003.JPG", "3", "0.160"},
                                     {"IMG_0004.JPG", "5", "0.180"}, {"IMG_0005.JPG", "6", "0.190"}};
        for (int i = 0; i < 4; ++i) {
            QCOMPARE(cell(w, 2 + i, M::Photo), pairs[i][0]);
            QCOMPARE(cell(w, 2 + i, M::TriggerLine), pairs[i][1]);
            QCOMPARE(cell(w, 2 + i, M::Residual), pairs[i][2]);
        }
        QCOMPARE(cell(w, 5, M::Alt), QStringLiteral("576.21"));
        // Unmatched rows stand out in red, the pairs do not.
        QCOMPARE(w.Table->model()->index(1, M::Photo).data(Qt::ForegroundRole).value<QColor>(), ui::colours::unmatched());
        // No colour at all is returned for a matched row, so the view draws it in its normal text
        // colour.
        QVERIFY(!w.Table->model()->index(2, M::Photo).data(Qt::ForegroundRole).isValid());
    }

    void photoWithoutATimeIsListedNeverPlaced() {
        check::FlightReport r = handReport({false, false});
        // Left without a time and without a trigger. It is appended as photo 5, after the five
        // timed photos 0 to 4.
        check::PhotoRow untimed;
        untimed.name = "IMG_9999.JPG";
        r.photos.push_back(untimed);
        TF_FlightCheck w(refusingCalls());
        w.showOutcome(outcomeOf(r));
        QCOMPARE(cell(w, 0, ui::FlightTableModel::Photo), QStringLiteral("IMG_9999.JPG"));
        QCOMPARE(cell(w, 0, ui::FlightTableModel::PhotoTime), QStringLiteral("(无时间)"));
        // An untimed photo gives an empty optional, so callers must test the point before using
        // it. Photo 4 in the next line shows that timed photos still have theirs.
        QVERIFY(!w.Timeline->photoPoint(5));
        QVERIFY(w.Timeline->photoPoint(4));
    }

    void hoverNamesThePhotoAndTheTriggerLine_data() {
        QTest::addColumn<bool>("onMap");
        QTest::addColumn<int>("trigger");
        QTest::addColumn<QString>("text");
        QTest::newRow("map, pair") << true << 1 << "IMG_0003.JPG\n第3行  2017-04-23 08:00:10.000";
        QTest::newRow("map, no photo") << true << 2 << "(无照片)\n第4行  2017-04-23 08:00:20.000";
        QTest::newRow("timeline, pair") << false << 4 << "IMG_0005.JPG\n第6行  2017-04-23 08:00:40.000";
    }
    // Sends the tooltip event by hand instead of waiting for the pointer to rest, once for the map
    // or the timeline as the row says.
    void hoverNamesThePhotoAndTheTriggerLine() {
        QFETCH(bool, onMap);
        QFETCH(int, trigger);
        QFETCH(QString, text);
        TF_FlightCheck w(refusingCalls());
        w.showOutcome(outcomeOf(handReport()));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QWidget* view = onMap ? static_cast<QWidget*>(w.Map) : static_cast<QWidget*>(w.Timeline);
        // One pixel off the mark in both directions, so the test also needs the hit to have some
        // tolerance.
        const QPoint at = (onMap ? *w.Map->triggerPoint(trigger) : *w.Timeline->triggerPoint(trigger)).toPoint() + QPoint(1, 1);
        QHelpEvent help(QEvent::ToolTip, at, view->mapToGlobal(at));
        QApplication::sendEvent(view, &help);
        QTRY_COMPARE(QToolTip::text(), text);
        // Clears the text, so that the next row cannot pass on a tooltip left over from this one.
        QToolTip::hideText();
    }

    void sortingOrdersByValueNotByText_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("photos");
        using M = ui::FlightTableModel;
        QTest::newRow("trigger line up") << int(M::TriggerLine) << int(Qt::AscendingOrder)
                                         << QStringList{"IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG", "(无照片)", "IMG_0004.JPG", "IMG_0005.JPG"};
        QTest::newRow("photo name down") << int(M::Photo) << int(Qt::DescendingOrder)
                                         << QStringList{"IMG_0005.JPG", "IMG_0004.JPG", "IMG_0003.JPG", "IMG_0002.JPG", "IMG_0001.JPG", "(无照片)"};
        QTest::newRow("residual down") << int(M::Residual) << int(Qt::DescendingOrder)
                                       << QStringList{"IMG_0005.JPG", "IMG_0004.JPG", "IMG_0003.JPG", "IMG_0002.JPG", "IMG_0001.JPG", "(无照片)"};
        // A missing time sorts before any real one, so the row without a photo leads.
        QTest::newRow("photo time up") << int(M::PhotoTime) << int(Qt::AscendingOrder)
                                       << QStringList{"(无照片)", "IMG_0001.JPG", "IMG_0002.JPG", "IMG_0003.JPG", "IMG_0004.JPG", "IMG_0005.JPG"};
    }
    void sortingOrdersByValueNotByText() {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QStringList, photos);
        TF_FlightCheck w(refusingCalls());
        w.showOutcome(outcomeOf(handReport()));
        w.Table->sortByColumn(column, Qt::SortOrder(order));
        QStringList got;
        for (int r = 0; r < w.Table->model()->rowCount(); ++r) got << cell(w, r, ui::FlightTableModel::Photo);
        if (column == ui::FlightTableModel::Photo || column == ui::FlightTableModel::Residual) {
            // The two rows without a value tie at the end: only the valued order matters.
            got.removeLast(), photos.removeLast();
            got.removeLast(), photos.removeLast();
        }
        QCOMPARE(got, photos);
    }

    // One selection object links the three views: a click in any of them sets it, and the others
    // follow. The test clicks in each view in turn and checks the selection and the table's
    // current row.
    void clickInTheTableSelectsOnMapAndTimelineAndBack() {
        TF_FlightCheck w(refusingCalls());
        w.showOutcome(outcomeOf(handReport()));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Row 3 of the table: IMG_0003.JPG with the trigger of line 3.
        const QRect cellRect = w.Table->visualRect(w.Table->model()->index(3, 0));
        QTest::mouseClick(w.Table->viewport(), Qt::LeftButton, {}, cellRect.center());
        // Trigger 1 with photo 2. The indexes differ by one because the ground shot is photo 0.
        QCOMPARE(w.selection().current(), (FlightRow{1, 2}));
        QVERIFY(w.selection().isSelected({1, 2}));

        // A click on the map at the trigger without a photo selects its table row.
        const QPoint onMap = w.Map->triggerPoint(2)->toPoint();
        QTest::mouseClick(w.Map, Qt::LeftButton, {}, onMap);
        // The trigger has no photo, hence -1. In the table it is row 1, just below the ground
        // shot.
        QCOMPARE(w.selection().current(), (FlightRow{2, -1}));
        QCOMPARE(w.Table->currentIndex().row(), 1);
        QVERIFY(w.Table->selectionModel()->isRowSelected(1, {}));

        // The ground shot is on the timeline only (it has no position).
        const QPoint onTimeline = w.Timeline->photoPoint(0)->toPoint();
        QTest::mouseClick(w.Timeline, Qt::LeftButton, {}, onTimeline);
        QCOMPARE(w.selection().current(), (FlightRow{-1, 0}));
        QCOMPARE(w.Table->currentIndex().row(), 0);

        // After sorting the table still finds the row where it now stands.
        w.Table->sortByColumn(ui::FlightTableModel::Photo, Qt::DescendingOrder);
        // After the sort the fixed row numbers used above no longer hold, so the row is recognised
        // by its photo's name and not by its position.
        QTest::mouseClick(w.Timeline, Qt::LeftButton, {}, w.Timeline->triggerPoint(4)->toPoint());
        QCOMPARE(w.selection().current(), (FlightRow{4, 4}));
        QCOMPARE(cell(w, w.Table->currentIndex().row(), 0), QStringLiteral("IMG_0005.JPG"));
        // A click on nothing leaves the selection.
        QTest::mouseClick(w.Map, Qt::LeftButton, {}, QPoint(2, 2));
        QCOMPARE(w.selection().current(), (FlightRow{4, 4}));
    }

    // Uses the timeline without the window, as it needs only a selection and a size. Zooming must
    // keep the time under the given x in place; dragging must shift the view by as many pixels as
    // the pointer moved.
    void timelineZoomsAboutThePointerAndPansByDragging() {
        ui::FlightSelection selection;
        ui::TimelineWidget t(selection);
        t.resize(600, 120);
        t.setReport(shared(handReport()));
        const QPointF a = *t.triggerPoint(1), b = *t.triggerPoint(2);
        t.zoom(2, a.x());
        QCOMPARE(qRound(t.triggerPoint(1)->x()), qRound(a.x()));
        // With factor 2 about trigger 1, that trigger stays put and its distance to trigger 2
        // doubles. Half a pixel is allowed for rounding.
        QVERIFY(qAbs((t.triggerPoint(2)->x() - t.triggerPoint(1)->x()) - 2 * (b.x() - a.x())) < 0.5);
        const double before = t.triggerPoint(1)->x();
        QTest::mousePress(&t, Qt::LeftButton, {}, QPoint(300, 100));
        // A move event has no button of its own, so the first argument is NoButton; the LeftButton
        // after it says which button is held, and that makes the move a drag. From x 300 to 340 is
        // 40 px.
        QMouseEvent move(QEvent::MouseMove, QPointF(340, 100), QPointF(340, 100), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(&t, &move);
        QTest::mouseRelease(&t, Qt::LeftButton, {}, QPoint(340, 100));
        QCOMPARE(qRound(t.triggerPoint(1)->x() - before), 40);
        QVERIFY2(!selection.hasSelection(), "a drag is not a click");
    }

    // Looks at the fitted view, a strong zoom and a far stray photo in turn. What is unmatched and
    // out of view must be counted, so that it does not go unnoticed.
    void timelineKeepsTheFlightInViewAndCountsWhatLiesBeyond() {
        ui::FlightSelection selection;
        ui::TimelineWidget t(selection);
        t.resize(600, 120);
        using B = ui::TimelineWidget::Beyond;
        // Fitted: everything in view, nothing beyond, the ground shot 120 s early included.
        t.setReport(shared(handReport()));
        QVERIFY(t.photoPoint(0) && t.triggerPoint(0) && t.triggerPoint(4));
        QCOMPARE(t.unmatchedBeyond(), B{});
        // Zoomed in on the last trigger: the missed trigger and the ground shot are to the left.
        t.zoom(50, t.triggerPoint(4)->x());
        // The first figure counts unmatched triggers to the left, the third unmatched photos to
        // the left: one missed trigger and one ground shot. Matched items out of view are not
        // counted.
        QCOMPARE(t.unmatchedBeyond(), (B{1, 0, 1, 0}));

        // A photo of the day before would squeeze the flight: the flight fills the view instead.
        check::FlightReport r = handReport();
        check::PhotoRow stray;
        stray.name = "IMG_0000.JPG";
        // Corrected and camera time are set alike, 24 hours before the flight, and the photo has
        // no trigger.
        stray.correctedTime = testing::flightStart() - std::chrono::hours(24);
        stray.cameraTime = *stray.correctedTime;
        r.photos.push_back(stray);
        // A new report also discards the zoom by 50 made above: the missed trigger is in view
        // again, as its count of 0 below shows.
        t.setReport(shared(r));
        QVERIFY(!t.photoPoint(5));
        const double span = t.triggerPoint(4)->x() - t.triggerPoint(0)->x();
        QVERIFY2(span > 400, qPrintable(QString::number(span)));  // not squeezed to a pixel
        // Both unmatched photos now lie to the left, the stray one and the ground shot. The
        // triggers span only 40 seconds, so a shot 120 seconds early is outside a view filled by
        // the flight.
        QCOMPARE(t.unmatchedBeyond(), (B{0, 0, 2, 0}));
    }

    void mapScaleFollowsTheFlight() {
        ui::FlightSelection selection;
        ui::MapWidget m(selection);
        m.resize(448, 300);
        m.setReport(shared(handReport()));
        // Four steps of 0.001° east at 30.35° N: about 384 m over the 400 px between margins.
        const QPointF first = *m.triggerPoint(0), last = *m.triggerPoint(4);
        QCOMPARE(qRound(first.y()), qRound(last.y()));
        QVERIFY(last.x() > first.x());
        const double metres = (last.x() - first.x()) * m.metresPerPixel();
        QVERIFY2(qAbs(metres - 383.9) < 1, qPrintable(QString::number(metres)));
        // One trigger alone still gets a finite scale, at the centre.
        check::FlightReport one = handReport();
        // With one trigger the extent is zero in both directions, so a scale taken from the extent
        // alone would not be usable.
        one.triggers.resize(1);
        m.setReport(shared(one));
        QVERIFY(m.metresPerPixel() > 0 && std::isfinite(m.metresPerPixel()));
        // Half of 448 × 300, the middle of the widget.
        QCOMPARE(m.triggerPoint(0)->toPoint(), QPoint(224, 150));
        // A new size gives a new frame, also before any resize event reaches the widget.
        m.resize(300, 200);
        QCOMPARE(m.triggerPoint(0)->toPoint(), QPoint(150, 100));
    }

    void ambiguousOffsetBlocksPairingAndExportUntilPicked() {
        check::FlightReport early = handReport({false, true});
        check::FlightReport late = handReport({true, false});
        // Each preview is matched with its candidate's offset, as the core does.
        late.offset = ambiguousReport().candidates[1].offset;
        int paired = 0;
        ui::FlightCheckCalls calls = refusingCalls();
        const check::FlightReport* pairedWith = nullptr;
        calls.pair = [&](const Survey&, const check::FlightReport& r) {
            ++paired;
            pairedWith = &r;
            return std::string("paired\r\n");
        };
        TF_FlightCheck w(calls);
        w.showOutcome(outcomeOf(ambiguousReport(), {early, late}));
        QVERIFY(w.blocked());
        QVERIFY(!w.Candidates->isHidden());
        QVERIFY(!w.bt_Pair->isEnabled());
        QVERIFY(!w.bt_Export->isEnabled());
        // Called directly, since a click on a disabled button does nothing: the handler itself
        // must refuse as well.
        w.bt_PairClick();
        QCOMPARE(paired, 0);
        QCOMPARE(w.Summary->palette().color(QPalette::WindowText), ui::colours::unmatched());

        // Side by side: each candidate's offset, its pairs, and what it would pair.
        QCOMPARE(w.Candidates->texts.size(), size_t{2});
        const QString first = w.Candidates->texts[0]->text();
        const QString second = w.Candidates->texts[1]->text();
        // The figure 5 comes from the candidate's entry. The early preview itself holds 4 pairs
        // and supplies only the list of pairs and unpaired items.
        QVERIFY2(first.contains(QStringLiteral("+08:00:03.250")) && first.contains(QStringLiteral("配对 5")), qPrintable(first));
        QVERIFY2(second.contains(QStringLiteral("+08:00:13.250")), qPrintable(second));
        QVERIFY2(first.contains(QStringLiteral("IMG_0002.JPG → 第2行")) && first.contains(QStringLiteral("未配对: 第4行")),
                 qPrintable(first));
        QVERIFY2(second.contains(QStringLiteral("未配对: IMG_0001.JPG")), qPrintable(second));

        QTest::mouseClick(w.Candidates->pickButtons[1], Qt::LeftButton);
        QVERIFY(!w.blocked());
        QVERIFY(w.bt_Pair->isEnabled());
        QVERIFY(w.bt_Export->isEnabled());
        // Five photos of the flight plus the ground shot; the early preview has only four, so the
        // count tells which report is in use.
        QCOMPARE(w.report()->photos.size(), size_t{6});  // the late candidate's pairs
        // The summary gives the offset exactly as the candidate did.
        const QString offsetLine = second.section(QLatin1Char('\n'), 0, 0);
        QVERIFY2(w.Summary->text().contains(offsetLine), qPrintable(w.Summary->text() + " / " + offsetLine));
        // The button of the picked candidate is switched off, which marks it as the current
        // choice.
        QVERIFY(!w.Candidates->pickButtons[1]->isEnabled());
        QTest::mouseClick(w.bt_Pair, Qt::LeftButton);
        QCOMPARE(paired, 1);
        // Compares addresses: pairing got the very report the window shows, not a copy and not the
        // ambiguous one.
        QCOMPARE(pairedWith, w.report());

        // A new check that is not ambiguous takes the panel away.
        w.showOutcome(outcomeOf(handReport()));
        QVERIFY(w.Candidates->isHidden());
        QVERIFY(!w.blocked());
    }

    void pairingHandsTheTextOnAndSaysWhatWasLeftOut() {
        ui::FlightCheckCalls calls = refusingCalls();
        // The fake joins the survey's read lines and the report's match count, so the text handed
        // on proves that both arguments were the window's own.
        calls.pair = [](const Survey& s, const check::FlightReport& r) {
            return s.ReadLines.str() + std::to_string(r.matched);
        };
        TF_FlightCheck w(calls);
        bool edited = true;
        // Asked again whenever the note is written; the test flips the local variable later
        // without telling the window.
        w.textEdited = [&] { return edited; };
        std::vector<std::string> handed;
        w.onReplaceText = [&](std::string t) { handed.push_back(std::move(t)); };
        ui::CheckOutcome o = outcomeOf(handReport());
        // Works on a copy with its own read lines and puts it in the outcome before the window
        // sees it.
        auto survey = std::make_shared<Survey>(*o.survey);
        survey->ReadLines = "CAM, 1\r\n";
        o.survey = survey;
        w.showOutcome(o);
        // Told before the click that the text area's edits will not count.
        QVERIFY2(w.Note->text().contains(QStringLiteral("修改不计入")), qPrintable(w.Note->text()));
        QTest::mouseClick(w.bt_Pair, Qt::LeftButton);
        // "CAM, 1\r\n" from the survey, then the 4 pairs of the report. The text is handed on
        // once, unchanged.
        QCOMPARE(handed, std::vector<std::string>{"CAM, 1\r\n4"});
        QVERIFY2(w.Note->text().startsWith(QStringLiteral("已按时间配对 4 行，略去 1 行未配对的触发行。")), qPrintable(w.Note->text()));
        // The note is written anew by each pairing, so the earlier warning must not linger.
        edited = false;
        QTest::mouseClick(w.bt_Pair, Qt::LeftButton);
        QVERIFY(!w.Note->text().contains(QStringLiteral("修改不计入")));
    }

    // The failure thrown by the core call ends up in a message box, with a full stop added to its
    // text, and the text callback is not called.
    void pairingFailureIsShownAndTheTextStays() {
        TF_FlightCheck w(refusingCalls());
        int handed = 0;
        w.onReplaceText = [&](std::string) { ++handed; };
        w.showOutcome(outcomeOf(handReport()));
        DialogScript script;
        QTest::mouseClick(w.bt_Pair, Qt::LeftButton);
        QCOMPARE(handed, 0);
        QCOMPARE(script.messages, QStringList{QStringLiteral("no pairing in this test.")});
    }

    void exportAsksOptionsThenFileAndSavesTheCoresBytes_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<int>("altitude");
        QTest::addColumn<bool>("angles");
        QTest::addColumn<QString>("offeredName");
        // The numbers serve twice: as index in the dialog's lists and as value of the core's
        // enums. Adding or moving an entry in one of them must be matched in the other, or the
        // comparisons below fail.
        QTest::newRow("odm") << 0 << 0 << false << "geo.txt";
        QTest::newRow("pix4d relalt angles") << 1 << 1 << true << "pix4d.csv";
        QTest::newRow("metashape gpsalt") << 2 << 2 << false << "metashape.csv";
    }
    void exportAsksOptionsThenFileAndSavesTheCoresBytes() {
        QFETCH(int, format);
        QFETCH(int, altitude);
        QFETCH(bool, angles);
        QFETCH(QString, offeredName);
        QTemporaryDir dir;
        ui::FlightCheckCalls calls = refusingCalls();
        check::ExportOptions asked;
        calls.exportPairs = [&](const Survey&, const check::FlightReport& r, const check::ExportOptions& o) {
            asked = o;
            check::ExportResult result;
            result.bytes = "EPSG:4326\n" + std::to_string(r.matched) + " pairs ünïcode\n";
            return result;
        };
        TF_FlightCheck w(calls);
        w.showOutcome(outcomeOf(handReport()));
        DialogScript script;
        script.onExport = [&](ui::ExportDialog& d) {
            d.Format->setCurrentIndex(format);
            d.Altitude->setCurrentIndex(altitude);
            d.Angles->setChecked(angles);
            return true;
        };
        QString offered;
        // The name holds Chinese characters and a space, so the path must survive the way from the
        // dialog to the file.
        const QString target = dir.filePath(QStringLiteral("航线 1.txt"));
        script.file = target;
        // Takes the place of the script's own answerer and passes each dialog on to it. The
        // offered name has to be read first, because the script then selects its own file over it.
        ui::setModalAnswerer([&](QDialog& d) {
            if (auto* f = qobject_cast<QFileDialog*>(&d)) offered = f->selectedFiles().value(0);
            return script.answer(d);
        });
        QTest::mouseClick(w.bt_Export, Qt::LeftButton);
        QCOMPARE(QFileInfo(offered).fileName(), offeredName);
        QCOMPARE(static_cast<int>(asked.format), format);
        QCOMPARE(static_cast<int>(asked.altitude), altitude);
        QCOMPARE(asked.withAngles, angles);
        // Compared as raw bytes: the \n must not become \r\n and the UTF-8 letters must not be
        // converted. The 4 is the report's match count.
        QCOMPARE(morvane::testing::readBytes(target), QByteArray("EPSG:4326\n4 pairs ünïcode\n"));
        QVERIFY(script.messages.isEmpty());
    }

    // Stops the export at three successive points: at the options, at the file name, and in the
    // core call. This also fixes the order: nothing is computed until a file is chosen, and
    // nothing is written unless the core call succeeds.
    void exportCancelledOrRefusedWritesNothing() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("geo.txt"));
        int exported = 0;
        ui::FlightCheckCalls calls = refusingCalls();
        calls.exportPairs = [&](const Survey&, const check::FlightReport&, const check::ExportOptions&) -> check::ExportResult {
            ++exported;
            throw Failure("IMG 1.JPG: the name holds a space");
        };
        TF_FlightCheck w(calls);
        w.showOutcome(outcomeOf(handReport()));
        DialogScript script;
        script.onExport = [](ui::ExportDialog&) { return false; };
        QTest::mouseClick(w.bt_Export, Qt::LeftButton);
        QCOMPARE(script.fileDialogs, 0);
        // The options are accepted now, but script.file is still empty, so the file dialog is
        // cancelled.
        script.onExport = [](ui::ExportDialog&) { return true; };
        QTest::mouseClick(w.bt_Export, Qt::LeftButton);
        QCOMPARE(script.fileDialogs, 1);
        QCOMPARE(exported, 0);
        script.file = target;
        QTest::mouseClick(w.bt_Export, Qt::LeftButton);
        QCOMPARE(exported, 1);
        QCOMPARE(script.messages, QStringList{QStringLiteral("IMG 1.JPG: the name holds a space.")});
        // The failure came before any writing, so not even an empty file may be left.
        QVERIFY(!QFileInfo::exists(target));
    }

    void exportOverAFolderFailsWithTheSaveMessage() {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("geo.txt"));
        // A folder of the target's own name makes creating the file impossible.
        QDir().mkpath(target);
        try {
            ui::writeExportFile(Survey{}, {}, target, "x\n");
            QFAIL("a folder was written over");
        } catch (const EFCreateError& e) {
            QCOMPARE(QString::fromStdString(e.message()), QStringLiteral("Cannot create file ") + target);
        }
        QVERIFY(QFileInfo(target).isDir());
        // A name beyond the code page is written by its exact bytes, never under a "?" name.
        const QString emoji = dir.filePath(QStringLiteral("geo-\U0001F6E9.txt"));
        ui::writeExportFile(Survey{}, {}, emoji, "x\n");
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("geo-\U0001F6E9.txt")});
    }

    // 导出… onto one of the check's inputs (the log, a photo, through a link too) is refused
    // with the error and writes nothing.
    void exportOntoAnInputIsRefused() {
        QTemporaryDir dir;
        // The folder as local file name bytes with a closing slash, ready to be joined with plain
        // names for the standard library calls.
        const std::string d = QFile::encodeName(dir.path()).toStdString() + "/";
        std::ofstream(d + "flight.log", std::ios::binary) << "CAM,1\r\n";
        std::ofstream(d + "P1.JPEG", std::ios::binary) << "jpeg";
        // The link has a harmless name, so comparing path texts would not notice that it leads to
        // the log.
        std::filesystem::create_symlink(d + "flight.log", d + "link.txt");
        Survey survey;
        survey.LogFileName = d + "flight.log";
        survey.LogDir = d;
        const struct {
            std::string path;
            QString text;
        } rows[] = {{"flight.log", QStringLiteral("不能存到日志文件本身：")},
                    {"P1.JPEG", QStringLiteral("不能存到照片上：")},
                    {"link.txt", QStringLiteral("不能存到日志文件本身：")}};
        for (const auto& r : rows) {
            try {
                ui::writeExportFile(survey, {}, QString::fromStdString(d + r.path), "x\n");
                QFAIL("an input was written over");
            } catch (const Failure& e) {
                // The message comes in code page 936 and is converted before comparing. It names
                // the path as it was asked for, so for the link it shows link.txt and not the log.
                QVERIFY2(QString::fromStdString(cp936ToUtf8(e.message())).startsWith(r.text + QString::fromStdString(d + r.path)),
                         e.message().c_str());
            }
        }
        // An exception alone would not prove much, as a file can be emptied before the error is
        // raised; the contents must be intact too.
        QCOMPARE(morvane::testing::readBytes(QString::fromStdString(d + "flight.log")), QByteArray("CAM,1\r\n"));
        QCOMPARE(morvane::testing::readBytes(QString::fromStdString(d + "P1.JPEG")), QByteArray("jpeg"));
    }

    // Cancels three runs: the first with nothing drawn, the second over a drawn report, the third
    // by closing the window. Each time the test waits for running() to end, which also keeps the
    // worker from using the locals captured by reference after the test has returned.
    void cancelOfALongReadLeavesEverythingAsItWas() {
        // Atomic because the worker thread increments it and the test's thread reads it.
        std::atomic<int> started{0};
        ui::FlightCheckCalls calls = refusingCalls();
        calls.check = [&](const Survey&, const check::CheckOptions&, const check::CheckProgress& p) -> check::FlightReport {
            ++started;
            // Thousands of photos: reads on until told to stop.
            for (int done = 0;; done = (done + 1) % 5000) {
                if (p.cancel && p.cancel->load()) throw check::CheckCancelled{};
                if (p.onPhotos) p.onPhotos(done, 5000);
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        };
        TF_FlightCheck w(calls);
        int handed = 0;
        w.onReplaceText = [&](std::string) { ++handed; };

        // With nothing drawn yet, a cancelled first check leaves the window closed.
        Survey survey;
        w.runCheck(survey);
        QVERIFY(w.isVisible());
        // A value above 0 proves that the worker is inside its loop and that its progress reaches
        // the window, so the cancel below hits a running read.
        QTRY_VERIFY(w.Progress->value() > 0);
        QVERIFY(!w.Progress->isHidden());
        QVERIFY(!w.bt_Pair->isEnabled());
        QTest::mouseClick(w.bt_Cancel, Qt::LeftButton);
        QTRY_VERIFY(!w.running());
        // There is no earlier report to go back to, so the window hides itself.
        QVERIFY(!w.isVisible());
        QVERIFY(w.report() == nullptr);

        // Over a drawn report: the report, the table and the buttons stay as they were.
        w.showOutcome(outcomeOf(handReport()));
        w.show();
        const QString summary = w.Summary->text();
        const check::FlightReport* before = w.report();
        w.runCheck(survey);
        QTRY_VERIFY(w.Progress->value() > 0);
        w.bt_CancelClick();
        QTRY_VERIFY(!w.running());
        QCOMPARE(started.load(), 2);
        QVERIFY(w.isVisible());
        // The same pointer as before the run: the old report was kept, not rebuilt.
        QCOMPARE(w.report(), before);
        QCOMPARE(w.Summary->text(), summary);
        QCOMPARE(w.Table->model()->rowCount(), 6);
        QVERIFY(w.Progress->isHidden());
        QVERIFY(w.bt_Pair->isEnabled());
        QCOMPARE(handed, 0);

        // Closing the window while it reads stops the read too.
        w.runCheck(survey);
        QTRY_VERIFY(w.Progress->value() > 0);
        // Hiding the window cancels the run as the button does, and the report drawn earlier
        // survives.
        w.close();
        QTRY_VERIFY(!w.running());
        QCOMPARE(w.report(), before);
        QCOMPARE(started.load(), 3);
    }

    // The fakes note the thread they run on and how often they are called. Their plain variables
    // can be read afterwards because the test looks at them only once running() is false.
    void checkRunsOffTheUiThreadAndItsResultIsDrawnOnIt() {
        std::thread::id ranOn;
        ui::FlightCheckCalls calls = refusingCalls();
        int runs = 0;
        int rematches = 0;
        calls.check = [&](const Survey& s, const check::CheckOptions&, const check::CheckProgress&) {
            ranOn = std::this_thread::get_id();
            ++runs;
            check::FlightReport r = ambiguousReport();
            // Uses the verdict to carry the log's name out of the worker, which shows later which
            // survey the check was given.
            r.verdict = s.LogFileName;
            return r;
        };
        // Each candidate's pairs come from the times already read, on the same worker.
        calls.rematch = [&](const check::FlightReport& read, check::Micros) {
            // A test macro cannot be used here, as it would return without a report. A thrown
            // Failure makes the run fail instead, and the checks at the end then see it.
            if (std::this_thread::get_id() != ranOn || !read.ambiguous) throw Failure("matched from the wrong report");
            ++rematches;
            return handReport({true, false});
        };
        TF_FlightCheck w(calls);
        Survey survey;
        survey.LogFileName = "/data/flight.log";
        w.runCheck(survey);
        // The window checks a copy: what the main window does meanwhile does not reach it.
        survey.LogFileName = "changed";
        QTRY_VERIFY(!w.running());
        QVERIFY(ranOn != std::this_thread::get_id());
        QCOMPARE(runs, 1);       // the photos are read once
        // One for each of the two candidates in the ambiguous report.
        QCOMPARE(rematches, 2);  // and matched again for each candidate
        QVERIFY(w.report() && w.report()->ambiguous);
        QCOMPARE(w.report()->verdict, std::string("/data/flight.log"));
        QCOMPARE(w.Candidates->texts.size(), size_t{2});
        QVERIFY(w.blocked());
    }

    void failedCheckShowsWhyInTheErrorBox() {
        TF_FlightCheck w(refusingCalls());
        // Must exist before runCheck, as the error box opens while the next line waits.
        DialogScript script;
        // The survey is a temporary that is gone when the call returns; this works because the
        // window checks its own copy.
        w.runCheck(Survey{});
        QTRY_VERIFY(!w.running());
        QCOMPARE(script.messages, QStringList{QStringLiteral("no check in this test.")});
        QVERIFY(!w.isVisible());
    }

    void closingOnlyHidesAndTheWindowKeepsItsPlace() {
        TF_FlightCheck w(refusingCalls());
        w.showOutcome(outcomeOf(handReport()));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.setGeometry(40, 50, 700, 500);
        w.close();
        QVERIFY(!w.isVisible());
        w.show();
        QCOMPARE(w.geometry(), QRect(40, 50, 700, 500));
        // Closing this window must not count as closing the application's last one, and it is not
        // modal, so the main window stays usable beside it.
        QVERIFY(!w.testAttribute(Qt::WA_QuitOnClose));
        QVERIFY(!w.isModal());
    }

    // A pair that times cannot place stands apart from the sure ones in each view, and its
    // hover names both photos.
    void uncertainPairIsDrawnApartInEveryView() {
        check::FlightReport r = handReport();
        // The value is the index of the other photo, here the ground shot. The report's total in
        // the next line is filled in by hand and has to agree.
        r.photos[2].uncertainWith = 0;  // IMG_0003.JPG on trigger 1, or the ground shot
        r.uncertain = 1;
        TF_FlightCheck w(refusingCalls());
        w.showOutcome(outcomeOf(r));
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        using M = ui::FlightTableModel;
        // Table row 3 is photo 2 on trigger 1; row 2, the sure pair above it, serves as the
        // comparison.
        QCOMPARE(cell(w, 3, M::Photo), QStringLiteral("IMG_0003.JPG"));
        QCOMPARE(w.Table->model()->index(3, M::Photo).data(Qt::ForegroundRole).value<QColor>(), ui::colours::uncertain());
        QCOMPARE(w.Table->model()->index(3, M::Lat).data(Qt::BackgroundRole).value<QColor>(), ui::colours::uncertainRow());
        QVERIFY(!w.Table->model()->index(2, M::Photo).data(Qt::ForegroundRole).isValid());
        const QString both = QStringLiteral("IMG_0003.JPG 或 IMG_0001.JPG");
        QVERIFY(w.Table->model()->index(3, M::TriggerLine).data(Qt::ToolTipRole).toString().contains(both));
        // A sure pair has no tooltip at all, so the hint appears only where there is a second
        // photo to name.
        QVERIFY(w.Table->model()->index(2, M::TriggerLine).data(Qt::ToolTipRole).isNull());

        const QImage map = w.Map->grab().toImage();
        // The exact colour is compared at the mark's centre, with trigger 3 as a sure pair for
        // contrast.
        QCOMPARE(map.pixelColor(w.Map->triggerPoint(1)->toPoint()), ui::colours::uncertain());
        QCOMPARE(map.pixelColor(w.Map->triggerPoint(3)->toPoint()), ui::colours::matched());
        const QImage timeline = w.Timeline->grab().toImage();
        // A tick is one thin line: x is rounded to the pixel column it is drawn in, as cutting it
        // off could read the background beside it. Along the tick a cut y does no harm.
        const auto tickColour = [&](QPointF at) { return timeline.pixelColor(QPoint(static_cast<int>(std::round(at.x())), static_cast<int>(at.y()))); };
        QCOMPARE(tickColour(*w.Timeline->photoPoint(2)), ui::colours::uncertain());
        QCOMPARE(tickColour(*w.Timeline->triggerPoint(1)), ui::colours::uncertain());
        QCOMPARE(tickColour(*w.Timeline->triggerPoint(3)), ui::colours::matched());

        for (QWidget* view : {static_cast<QWidget*>(w.Map), static_cast<QWidget*>(w.Timeline)}) {
            const QPoint at = (view == w.Map ? *w.Map->triggerPoint(1) : *w.Timeline->triggerPoint(1)).toPoint() + QPoint(1, 1);
            QHelpEvent help(QEvent::ToolTip, at, view->mapToGlobal(at));
            QApplication::sendEvent(view, &help);
            // The hover keeps its usual first lines and adds both names, joined by 或.
            QTRY_VERIFY2(QToolTip::text().startsWith(QStringLiteral("IMG_0003.JPG\n第3行")) && QToolTip::text().contains(both),
                         qPrintable(QToolTip::text()));
            QToolTip::hideText();
        }
    }
};

QTEST_MAIN(FlightCheckWindowTest)
#include "flight_check_window_test.moc"
