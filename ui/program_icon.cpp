/*
 * Computes a ring of eight shaded dots on a 16 x 16 grid and renders it either as an image or as
 * SVG text. Both outputs read the same dot list, so a change to programIconDots reaches them
 * together. The dots' order carries the shading: the index sets both the angle and the colour.
 */
#include "ui/program_icon.h"

#include <QPainter>

#include <cmath>
#include <numbers>

namespace morvane::ui {

std::vector<IconDot> programIconDots() {
    constexpr int kDots = 8;
    const QColor darkest(0, 100, 0);
    const QColor palest(226, 250, 226);
    std::vector<IconDot> dots;
    for (int k = 0; k < kDots; ++k) {
        // k = 0 at the bottom; on a screen whose y grows downwards, growing angles run
        // counter-clockwise: bottom, right, top, left, lower left.
        const double a = 2 * std::numbers::pi * k / kDots;
        // The corner runs from 0 to 12, so a 3 wide dot ends within the grid. For k = 1 both
        // coordinates are 6 + 4.24, rounded to 10.
        const int x = static_cast<int>(std::lround(6.0 + 6.0 * std::sin(a)));
        const int y = static_cast<int>(std::lround(6.0 + 6.0 * std::cos(a)));
        // Dividing by 7, not 8, lets the last dot reach the palest colour exactly; k = 1 gives red
        // 226 / 7, cut to 32.
        const double t = static_cast<double>(k) / (kDots - 1);
        const QColor c(static_cast<int>(darkest.red() + t * (palest.red() - darkest.red())),
                       static_cast<int>(darkest.green() + t * (palest.green() - darkest.green())),
                       static_cast<int>(darkest.blue() + t * (palest.blue() - darkest.blue())));
        dots.push_back({QPoint(x, y), c});
    }
    return dots;
}

QImage programIconAt(int size) {
    QImage img(size, size, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);
    // At 32 the scale is 2 and a dot covers 6 whole pixels; at 24 it is 1.5 and edges fall between
    // pixels, so they need smoothing.
    p.setRenderHint(QPainter::Antialiasing, size % kIconGrid != 0);
    p.scale(static_cast<double>(size) / kIconGrid, static_cast<double>(size) / kIconGrid);
    for (const IconDot& d : programIconDots()) p.fillRect(QRectF(d.at, QSizeF(3, 3)), d.color);
    return img;
}

QByteArray programIconSvg() {
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"16\" height=\"16\" viewBox=\"0 0 16 16\">\n";
    for (const IconDot& d : programIconDots())
        svg += QStringLiteral("  <rect x=\"%1\" y=\"%2\" width=\"3\" height=\"3\" fill=\"%3\"/>\n")
                   .arg(d.at.x())
                   .arg(d.at.y())
                   .arg(d.color.name())
                   .toUtf8();
    return svg + "</svg>\n";
}

}  // namespace morvane::ui
