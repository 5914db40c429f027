#pragma once
// The picture above the settings dialog's boxes: one sample camera line, its twelve texts
// divided by red lines, so that the user sees which value stands above which box.
#include <QImage>

namespace morvane::ui {

struct StripText {
    int left;   // first column of the text's black
    int right;  // last column of the text's black
    const char* text;
};

// The twelve texts, one per segment, "CAM," first.
extern const StripText kStripTexts[12];

struct StripSeparator {
    int x;
    int top;  // first row; every line ends at the bottom row
};

extern const StripSeparator kStripSeparators[15];

constexpr int kStripWidth = 859;
constexpr int kStripHeight = 25;

// Drawn at run time: white ground, a beige-grey line along the top row and the left column,
// the texts in pure black (no smoothing), the red separators.
QImage drawSampleStrip();

}  // namespace morvane::ui
