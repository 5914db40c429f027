// The icon and the two button pictures: sizes, grounds, and the white drawn transparent.
#include <QApplication>
#include <QTest>

#include "ui/pictures.h"

// Draws the program icon and the two button pictures in memory and reads back single pixels. The
// icon test stands alone; for the buttons, a data function supplies each picture with its size,
// and one test body checks it and then compares it point by point with the glyph made from it.
class PicturesTest : public QObject {
    Q_OBJECT

private slots:
    void programIconIsARingOfGreenDotsFadingCounterClockwise() {
        const QImage icon = morvane::ui::drawProgramIcon();
        QCOMPARE(icon.size(), QSize(16, 16));
        QCOMPARE(qAlpha(icon.pixel(0, 15)), 0);
        QCOMPARE(qAlpha(icon.pixel(7, 7)), 0);
        // Dot centres: bottom, lower right, right, ..., lower left.
        const QPoint centres[] = {{7, 13}, {11, 11}, {13, 7}, {11, 3}, {7, 1}, {3, 3}, {1, 7}, {3, 11}};
        // Starting below zero lets the first dot have no red at all; from then on each must be
        // strictly redder than the one before, so two equal neighbours fail.
        int lastRed = -1;
        for (const QPoint c : centres) {
            const QColor dot = icon.pixelColor(c);
            QCOMPARE(dot.alpha(), 255);
            QVERIFY(dot.green() >= dot.red() && dot.green() >= dot.blue());
            QVERIFY2(dot.red() > lastRed, "each next dot counter-clockwise is paler");
            lastRed = dot.red();
        }
        QVERIFY(icon.pixelColor(centres[7]).red() > 200);
    }

    void buttonPictures_data() {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<QSize>("size");
        QTest::newRow("gear") << morvane::ui::drawGearPicture() << QSize(24, 24);
        QTest::newRow("i") << morvane::ui::drawInfoPicture() << QSize(24, 25);
    }
    void buttonPictures() {
        QFETCH(QImage, picture);
        QFETCH(QSize, size);
        QCOMPARE(picture.size(), size);
        QCOMPARE(picture.depth(), 24);
        QCOMPARE(picture.pixelColor(0, size.height() - 1), QColor(Qt::white));
        // The blue disc fills the picture; the white figure stands on it.
        const QColor rim = picture.pixelColor(size.width() / 2, size.height() - 2);
        QVERIFY(rim.blue() > 150 && rim.red() < 60);
        int whiteInside = 0;
        // The four-pixel margin keeps the white corners outside the disc from being counted as the
        // figure.
        for (int y = 4; y < size.height() - 4; ++y)
            for (int x = 4; x < size.width() - 4; ++x) whiteInside += picture.pixelColor(x, y) == QColor(Qt::white);
        QVERIFY(whiteInside > 10);

        // ARGB32 lets the test read alpha directly. The comparison works both ways: a white point
        // left opaque fails, and so does a blue one turned transparent.
        const QImage glyph = morvane::ui::buttonGlyph(picture).toImage().convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x)
                QCOMPARE(qAlpha(glyph.pixel(x, y)) == 0, picture.pixelColor(x, y) == QColor(Qt::white));
    }
};

QTEST_MAIN(PicturesTest)
#include "pictures_test.moc"
