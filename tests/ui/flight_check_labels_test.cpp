// The map's "起点" label: inside the widget wherever the first trigger lies, drawn above the
// points, and hovering it names the first trigger as hovering its point does.
#include <QApplication>
#include <QTest>

#include "tests/support/flight_fixture.h"
#include "ui/flight_check/flight_selection.h"
#include "ui/flight_check/map_widget.h"

using namespace morvane;

// Lays out a map for flights in several directions and checks where the start label lands and
// which trigger it answers for. The data rows give a direction, the test rewrites the triggers'
// positions along it, and the map is then queried directly, without being shown.
class FlightCheckLabelsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { QApplication::setApplicationName(QStringLiteral("Morvane")); }

    void theStartLabelStaysInsideAndStandsForTheFirstTrigger_data() {
        QTest::addColumn<double>("east");
        QTest::addColumn<double>("north");
        // With north at 0 all triggers share one latitude, so the map must also cope with a flight
        // that has no height.
        QTest::newRow("flying east") << 1.0 << 0.0;
        QTest::newRow("flying west: the start at the right edge") << -1.0 << 0.0;
        QTest::newRow("flying south: the start at the top") << 0.0 << -1.0;
        QTest::newRow("flying north-west: the start at the bottom right") << -1.0 << 1.0;
    }
    void theStartLabelStaysInsideAndStandsForTheFirstTrigger() {
        QFETCH(double, east);
        QFETCH(double, north);
        check::FlightReport r = testing::handReport();
        for (int t = 0; t < static_cast<int>(r.triggers.size()); ++t) {
            // Trigger 0 stays at 100, 30 and the others move off by 0.001 degrees each, which
            // keeps the start at the end of the track.
            r.triggers[static_cast<size_t>(t)].lngDeg = 100.0 + east * t * 0.001;
            r.triggers[static_cast<size_t>(t)].latDeg = 30.0 + north * t * 0.001;
        }
        // Declared before the map that is built on it, so it is destroyed after it.
        ui::FlightSelection selection;
        ui::MapWidget map(selection);
        map.resize(320, 320);
        map.setReport(testing::shared(r));
        const QRectF label = map.startLabelRect();
        QVERIFY(!label.isEmpty());
        QVERIFY2(QRectF(map.rect()).contains(label), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(label.x()).arg(label.y()).arg(label.width()).arg(label.height())));
        const auto row = map.rowAt(label.center());
        // Checked first, because row is dereferenced next.
        QVERIFY(row.has_value());
        QCOMPARE(row->trigger, 0);
    }
};

QTEST_MAIN(FlightCheckLabelsTest)
#include "flight_check_labels_test.moc"
