// The flight-check window by keyboard: Tab stops once at the table (the arrows move in it),
// then at the timeline, the map, 按时间配对, 导出… and 写入照片…; in the timeline and the map the arrows
// step through the rows; Esc closes the window as its close button does.
#include <QApplication>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "core/failures.h"
#include "tests/support/flight_fixture.h"
#include "ui/flight_check/U_FlightCheck.h"
#include "ui/flight_check/flight_table_model.h"
#include "ui/flight_check/map_widget.h"
#include "ui/flight_check/timeline_widget.h"

using namespace morvane;

namespace {

ui::CheckOutcome outcomeOf(check::FlightReport r) {
    ui::CheckOutcome o;
    auto survey = std::make_shared<Survey>();
    survey->LogDir = "/tmp/";
    o.survey = survey;
    o.report = testing::shared(std::move(r));
    return o;
}

ui::FlightCheckCalls noCalls() {
    ui::FlightCheckCalls calls;
    calls.pair = [](const Survey&, const check::FlightReport&) -> std::string { throw Failure("no pairing here"); };
    return calls;
}

}  // namespace

class FlightCheckKeysTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Morvane")); }

    void tabWalksOnceThroughEachPart() {
        ui::TF_FlightCheck w(noCalls());
        w.show();
        w.showOutcome(outcomeOf(testing::handReport()));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.Table->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.Table));
        // The arrows move in the table, and Tab leaves it whatever cell is current.
        QTest::keyClick(w.Table, Qt::Key_Down);
        QTest::keyClick(w.Table, Qt::Key_Right);
        const QList<QWidget*> walk{w.Timeline, w.Map, w.bt_Pair, w.bt_Export, w.bt_Geotag, w.bt_LoadEvents, w.Table};
        for (QWidget* next : walk) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget()->objectName(), next->objectName());
        }
        QTest::keyClick(w.Table, Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(w.bt_LoadEvents));
    }

    // Reached by Tab, the timeline and the map draw the style's focus frame along their edge,
    // and nothing else changes in them; without the focus, no frame.
    void theTimelineAndTheMapDrawAFocusFrame() {
        ui::TF_FlightCheck w(noCalls());
        w.show();
        w.showOutcome(outcomeOf(testing::handReport()));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (QWidget* part : {static_cast<QWidget*>(w.Timeline), static_cast<QWidget*>(w.Map)}) {
            w.Table->setFocus();
            QTRY_VERIFY(w.Table->hasFocus());
            const QImage without = part->grab().toImage();
            while (QApplication::focusWidget() != part) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            const QImage with = part->grab().toImage();
            const QRect inside = part->rect().adjusted(6, 6, -6, -6);
            QCOMPARE(with.copy(inside), without.copy(inside));
            int framed = 0;
            for (int x = 0; x < with.width(); ++x)
                for (const int y : {0, 1, 2, with.height() - 3, with.height() - 2, with.height() - 1})
                    if (with.pixel(x, y) != without.pixel(x, y)) {
                        ++framed;
                        break;
                    }
            QVERIFY2(framed > with.width() / 2, qPrintable(part->objectName()));
        }
    }

    void arrowsInTheTimelineAndTheMapStepThroughTheRows() {
        ui::TF_FlightCheck w(noCalls());
        w.show();
        w.showOutcome(outcomeOf(testing::handReport()));
        for (QWidget* part : {static_cast<QWidget*>(w.Timeline), static_cast<QWidget*>(w.Map)}) {
            w.Table->selectRow(0);
            QTest::keyClick(part, Qt::Key_Right);
            QCOMPARE(w.Table->currentIndex().row(), 1);
            QTest::keyClick(part, Qt::Key_Down);
            QCOMPARE(w.Table->currentIndex().row(), 2);
            QTest::keyClick(part, Qt::Key_Left);
            QCOMPARE(w.Table->currentIndex().row(), 1);
            QVERIFY(w.selection().hasSelection());
            QCOMPARE(w.selection().current(), w.rowAtView(1));
        }
    }

    // At its first size the table shows every column up to Alt, and opens at its first red row.
    void theTableOpensWhollyReadable() {
        ui::TF_FlightCheck w(noCalls());
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.showOutcome(outcomeOf(testing::handReport()));
        QCoreApplication::processEvents();
        using M = ui::FlightTableModel;
        const int right = w.Table->columnViewportPosition(M::Alt) + w.Table->columnWidth(M::Alt);
        QVERIFY2(w.Table->columnViewportPosition(M::Lat) >= 0 && right <= w.Table->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(right).arg(w.Table->viewport()->width())));
        // The ground shot, first: the camera's clock, and beside it UTC, as the triggers' times.
        QCOMPARE(w.Table->model()->index(0, M::PhotoTime).data().toString(), QStringLiteral("2017-04-23 15:58:03.250"));
        QCOMPARE(w.Table->model()->index(0, M::PhotoUtc).data().toString(), QStringLiteral("2017-04-23 07:58:00.000"));
        QCOMPARE(w.Table->verticalScrollBar()->value(), 0);
    }

    void escClosesTheWindow() {
        ui::TF_FlightCheck w(noCalls());
        w.show();
        w.showOutcome(outcomeOf(testing::handReport()));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        for (QWidget* from : {static_cast<QWidget*>(w.Table), static_cast<QWidget*>(w.Map), static_cast<QWidget*>(w.bt_Export)}) {
            w.show();
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            from->setFocus();
            QTest::keyClick(from, Qt::Key_Escape);
            QVERIFY(!w.isVisible());
        }
    }
};

QTEST_MAIN(FlightCheckKeysTest)
#include "flight_check_keys_test.moc"
