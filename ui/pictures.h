#pragma once
// The program's icon and the pictures of the two picture buttons, drawn at run time.
#include <QImage>
#include <QPixmap>

namespace morvane::ui {

// 16 x 16 on a transparent ground: eight green 3 x 3 dots in a ring, the darkest at the
// bottom, each next one counter-clockwise paler, the one at the lower left almost white.
QImage drawProgramIcon();

// 24 x 24, 24-bit: a white gear wheel on a blue disc that fills the picture, white ground.
QImage drawGearPicture();

// 24 x 25, 24-bit: a white lower-case "i" on a blue disc that fills the picture, white ground.
QImage drawInfoPicture();

// The picture as a button shows it: every point of the colour at its bottom-left corner
// is transparent.
QPixmap buttonGlyph(const QImage& picture);

}  // namespace morvane::ui
