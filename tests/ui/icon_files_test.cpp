// The installed icon files are the icon the window draws: the 16 px PNG pixel for pixel,
// the larger whole multiples each pixel a square, the SVG the same dots.
#include <QFile>
#include <QPainter>
#include <QTest>
#include <QXmlStreamReader>

#include "ui/pictures.h"

namespace {

// MORVANE_ICON_THEME is a string literal set by the build, so the compiler joins it to the next
// one. The name is given relative to the hicolor folder.
QString themeFile(const QString& name) { return QStringLiteral(MORVANE_ICON_THEME "/hicolor/") + name; }

}  // namespace

class IconFilesTest : public QObject {
    Q_OBJECT

private slots:
    void pngsAreTheWindowIcon_data() {
        QTest::addColumn<int>("size");
        for (const int size : {16, 32, 48, 64, 128, 256}) QTest::newRow(qPrintable(QString::number(size))) << size;
    }
    void pngsAreTheWindowIcon() {
        QFETCH(int, size);
        // Both images are brought to ARGB32, so pixel() compares the same kind of value whatever
        // format the PNG was stored in.
        const QImage drawn = morvane::ui::drawProgramIcon().convertToFormat(QImage::Format_ARGB32);
        const QImage file = QImage(themeFile(QStringLiteral("%1x%1/apps/morvane.png").arg(size))).convertToFormat(QImage::Format_ARGB32);
        // An image that could not be loaded has size 0x0 and fails here, before any pixel of it is
        // asked for.
        QCOMPARE(file.size(), QSize(size, size));
        // Each listed size is a multiple of 16, so the division is exact. At 48 a cell is 3, and
        // file columns 3 to 5 all compare with drawn column 1.
        const int cell = size / 16;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
                if (file.pixel(x, y) != drawn.pixel(x / cell, y / cell))
                    QFAIL(qPrintable(QStringLiteral("pixel %1,%2 differs").arg(x).arg(y)));
    }

    void theSmoothedSizesAreSquareAndNotEmpty() {
        // 22 and 24 are no multiples of 16, so these files have no square cells to compare with
        // the drawing.
        for (const int size : {22, 24}) {
            const QImage file(themeFile(QStringLiteral("%1x%1/apps/morvane.png").arg(size)));
            QCOMPARE(file.size(), QSize(size, size));
            QCOMPARE(qAlpha(file.pixel(size / 2, size / 2)), 0);  // the ring's middle is clear
        }
    }

    void svgHoldsTheSameDots() {
        QFile svg(themeFile(QStringLiteral("scalable/apps/morvane.svg")));
        QVERIFY(svg.open(QIODevice::ReadOnly));
        QImage painted(16, 16, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so what no rect covers must be cleared first.
        painted.fill(Qt::transparent);
        QPainter p(&painted);
        QXmlStreamReader xml(&svg);
        int rects = 0;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement() || xml.name() != QStringLiteral("rect")) continue;
            const auto a = xml.attributes();
            p.fillRect(a.value("x").toInt(), a.value("y").toInt(), a.value("width").toInt(), a.value("height").toInt(),
                       QColor(a.value("fill").toString()));
            ++rects;
        }
        QVERIFY2(!xml.hasError(), qPrintable(xml.errorString()));
        // The painter must let go of the image before it is compared.
        p.end();
        QCOMPARE(rects, 8);
        QCOMPARE(painted, morvane::ui::drawProgramIcon().convertToFormat(QImage::Format_ARGB32));
    }
};

QTEST_MAIN(IconFilesTest)
#include "icon_files_test.moc"
