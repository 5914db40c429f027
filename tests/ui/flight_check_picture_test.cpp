// The flight-check window rendered to an image: the red marks stand where the unmatched
// items are (the trigger without a photo on the map and on the timeline, the ground shot
// on the timeline), matched items are not red, and the summary is drawn in its colour.
#include <QApplication>
#include <QLabel>
#include <QTest>

#include "tests/support/flight_fixture.h"
#include "ui/flight_check/U_FlightCheck.h"
#include "ui/flight_check/map_widget.h"
#include "ui/flight_check/timeline_widget.h"

using namespace morvane;

namespace {

bool isRed(QColor c) { return c.red() > 170 && c.green() < 90 && c.blue() < 90; }
bool isBlue(QColor c) { return c.blue() > 150 && c.red() < 90; }

// The colour of the window's picture at a point of one of its widgets.
QColor at(const QImage& picture, const QWidget& window, const QWidget& widget, QPointF point) {
    const QPoint p = widget.mapTo(&window, point.toPoint());
    return picture.pixelColor(p);
}

}  // namespace

class FlightCheckPictureTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Morvane")); }

    void redMarksStandWhereTheUnmatchedItemsAre_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("first size") << QSize(900, 640);
        QTest::newRow("small") << QSize(640, 480);
        QTest::newRow("wide") << QSize(1400, 700);
    }
    void redMarksStandWhereTheUnmatchedItemsAre() {
        QFETCH(QSize, size);
        ui::FlightCheckCalls none;
        ui::TF_FlightCheck w(none);
        ui::CheckOutcome o;
        o.survey = std::make_shared<Survey>();
        o.report = testing::shared(testing::handReport());
        w.showOutcome(o);
        w.resize(size);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QImage picture = w.grab().toImage();
        QCOMPARE(picture.size(), size);

        // Trigger 2 has no photo; photo 0 has no trigger.
        const QColor mapMiss = at(picture, w, *w.Map, *w.Map->triggerPoint(2));
        QVERIFY2(isRed(mapMiss), qPrintable(mapMiss.name()));
        const QColor lineMiss = at(picture, w, *w.Timeline, *w.Timeline->triggerPoint(2));
        QVERIFY2(isRed(lineMiss), qPrintable(lineMiss.name()));
        const QColor groundShot = at(picture, w, *w.Timeline, *w.Timeline->photoPoint(0));
        QVERIFY2(isRed(groundShot), qPrintable(groundShot.name()));

        for (const int t : {1, 3, 4}) {
            const QColor onMap = at(picture, w, *w.Map, *w.Map->triggerPoint(t));
            QVERIFY2(isBlue(onMap), qPrintable(QStringLiteral("map %1: %2").arg(t).arg(onMap.name())));
            const QColor onLine = at(picture, w, *w.Timeline, *w.Timeline->triggerPoint(t));
            QVERIFY2(isBlue(onLine), qPrintable(QStringLiteral("timeline %1: %2").arg(t).arg(onLine.name())));
        }
        for (const int p : {1, 2, 3, 4}) {
            const QColor c = at(picture, w, *w.Timeline, *w.Timeline->photoPoint(p));
            QVERIFY2(isBlue(c), qPrintable(QStringLiteral("photo %1: %2").arg(p).arg(c.name())));
        }

        // The summary's ink is red: some pixel of the label is.
        const QRect s(w.Summary->mapTo(&w, QPoint(0, 0)), w.Summary->size());
        bool redInk = false;
        for (int y = s.top(); y <= s.bottom() && !redInk; ++y)
            for (int x = s.left(); x <= s.right() && !redInk; ++x) redInk = isRed(picture.pixelColor(x, y));
        QVERIFY(redInk);
    }

    void nothingIsRedWhenEveryPhotoHasItsTrigger() {
        ui::FlightCheckCalls none;
        ui::TF_FlightCheck w(none);
        ui::CheckOutcome o;
        o.survey = std::make_shared<Survey>();
        o.report = testing::shared(testing::handReport({false, false}));
        w.showOutcome(o);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        const QImage picture = w.grab().toImage();
        for (QWidget* view : {static_cast<QWidget*>(w.Map), static_cast<QWidget*>(w.Timeline)}) {
            const QRect r(view->mapTo(&w, QPoint(0, 0)), view->size());
            int red = 0;
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) red += isRed(picture.pixelColor(x, y));
            QCOMPARE(red, 0);
        }
    }
};

QTEST_MAIN(FlightCheckPictureTest)
#include "flight_check_picture_test.moc"
