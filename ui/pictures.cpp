#include "ui/pictures.h"

#include <QBitmap>
#include <QPainter>
#include <QPainterPath>

#include "ui/program_icon.h"

namespace morvane::ui {
namespace {

const QColor kDisc(0, 84, 196);

// A 24-bit picture with a white ground and the blue disc, drawn without smoothing so that
// the ground around it stays exactly white (and so transparent on the button).
QImage discPicture(int width, int height) {
    QImage img(width, height, QImage::Format_RGB888);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setPen(Qt::NoPen);
    p.setBrush(kDisc);
    const int d = std::min(width, height);
    p.drawEllipse(QRect((width - d) / 2, (height - d) / 2, d, d));
    return img;
}

}  // namespace

QImage drawProgramIcon() { return programIconAt(kIconGrid); }

QImage drawGearPicture() {
    QImage img = discPicture(24, 24);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(12, 12);
    QPainterPath gear;
    constexpr int kTeeth = 8;
    for (int k = 0; k < kTeeth; ++k) {
        QPainterPath tooth;
        tooth.addRect(QRectF(-1.6, -8.5, 3.2, 4.0));
        gear.addPath(QTransform().rotate(360.0 * k / kTeeth).map(tooth));
    }
    gear.addEllipse(QPointF(0, 0), 5.8, 5.8);
    gear.setFillRule(Qt::WindingFill);
    QPainterPath hole;
    hole.addEllipse(QPointF(0, 0), 2.3, 2.3);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(gear.simplified().subtracted(hole));
    return img;
}

QImage drawInfoPicture() {
    QImage img = discPicture(24, 25);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(12, 6.5), 2.0, 2.0);
    p.drawRect(QRectF(10.5, 10.0, 3.0, 9.0));  // stem
    p.drawRect(QRectF(9.0, 10.0, 2.0, 1.5));   // serif at the top left
    p.drawRect(QRectF(9.0, 18.0, 6.0, 1.5));   // foot
    return img;
}

QPixmap buttonGlyph(const QImage& picture) {
    QPixmap pm = QPixmap::fromImage(picture);
    const QColor ground = picture.pixelColor(0, picture.height() - 1);
    pm.setMask(pm.createMaskFromColor(ground, Qt::MaskInColor));
    return pm;
}

}  // namespace morvane::ui
