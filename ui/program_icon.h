#pragma once
// The program's icon at any size and as SVG, for the window and for the icon files that
// the installation puts in the desktop's icon theme: one set of dots for all of them.
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QPoint>

#include <vector>

namespace morvane::ui {

// On a grid of 16 x 16: each dot a 3 x 3 square with its top left corner at `at`.
struct IconDot {
    QPoint at;
    QColor color;
};
constexpr int kIconGrid = 16;
std::vector<IconDot> programIconDots();

// size x size, transparent ground; at 16 exactly the window's icon, at multiples of 16
// each grid cell a square of whole pixels, in between smoothed.
QImage programIconAt(int size);

// The same dots as an SVG document.
QByteArray programIconSvg();

}  // namespace morvane::ui
