#include "ui/sample_strip.h"

#include <QFont>
#include <QPainter>

namespace morvane::ui {

const StripText kStripTexts[12] = {
    {2, 46, "CAM,"},         {54, 146, "377205886,"}, {154, 246, "282674400,"}, {255, 296, "1946,"},
    {304, 401, "30.3484544,"}, {410, 506, "100.004582,"}, {514, 571, "572.21,"},    {579, 636, "200.76,"},
    {644, 701, "571.64,"},   {708, 752, "-3.80,"},     {760, 797, "3.80,"},       {805, 858, "272.36"},
};

const StripSeparator kStripSeparators[15] = {
    {49, 1},  {50, 1},  {149, 1}, {251, 0}, {299, 0}, {300, 0}, {406, 0}, {509, 0},
    {573, 1}, {574, 0}, {639, 1}, {704, 0}, {705, 0}, {753, 0}, {798, 0},
};

namespace {

constexpr QRgb kWhite = 0xFFFFFFFF;
constexpr QRgb kBlack = 0xFF000000;
constexpr QRgb kBeigeGrey = 0xFFECE9D8;  // 236, 233, 216
constexpr QRgb kRed = 0xFFFF0000;

constexpr int kDigitTop = 6;     // top row of digits and capitals
constexpr int kDigitBottom = 19;  // their bottom row
constexpr int kCommaBottom = 21;  // the lowest row that a comma's tail reaches

// Scratch canvas for one text: the baseline sits at kBaseline, so ink of digits ends on
// the row above it.
constexpr int kScratchW = 400;
constexpr int kScratchH = 64;
constexpr int kBaseline = 44;
constexpr int kScratchX = 8;

QFont stripFont(int pixelSize) {
    QFont font;
    font.setFamilies({QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                      QStringLiteral("Arial")});
    font.setStyleHint(QFont::SansSerif, QFont::NoAntialias);
    font.setHintingPreference(QFont::PreferFullHinting);
    font.setPixelSize(pixelSize);
    return font;
}

// The text in black on white, every point forced to pure black or pure white.
QImage inkOf(const QString& text, const QFont& font) {
    QImage img(kScratchW, kScratchH, QImage::Format_RGB32);
    img.fill(kWhite);
    {
        QPainter p(&img);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setRenderHint(QPainter::TextAntialiasing, false);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(kScratchX, kBaseline, text);
    }
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) line[x] = qGray(line[x]) < 128 ? kBlack : kWhite;
    }
    return img;
}

QRect inkBounds(const QImage& img) {
    int left = img.width(), right = -1, top = img.height(), bottom = -1;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            if (line[x] != kBlack) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    return right < 0 ? QRect() : QRect(QPoint(left, top), QPoint(right, bottom));
}

// The pixel size at which digits and capitals are as tall as the strip wants them.
QFont fittedFont() {
    const int wanted = kDigitBottom - kDigitTop + 1;
    int best = 19;
    int bestMiss = 1 << 20;
    for (int size = 12; size <= 28; ++size) {
        const QRect ink = inkBounds(inkOf(QStringLiteral("0123456789CAM"), stripFont(size)));
        const int miss = std::abs(ink.height() - wanted);
        if (miss < bestMiss) {
            best = size;
            bestMiss = miss;
        }
    }
    return stripFont(best);
}

// Copies the text's ink into its segment: the top of its digits on kDigitTop, its black
// spread exactly over the tabled columns (nearest-pixel scaling keeps it pure black), a
// comma's tail cut at kCommaBottom whatever the face.
void drawText(QImage& strip, const StripText& t, const QFont& font) {
    const QImage ink = inkOf(QString::fromLatin1(t.text), font);
    const QRect box = inkBounds(ink);
    if (box.isNull()) return;
    const int digitTop = inkBounds(inkOf(QStringLiteral("0"), font)).top();
    const QRect rows(box.left(), digitTop, box.width(), box.bottom() - digitTop + 1);
    const QImage fitted = ink.copy(rows).scaled(t.right - t.left + 1, rows.height(), Qt::IgnoreAspectRatio,
                                                Qt::FastTransformation);
    for (int y = 0; y < fitted.height(); ++y) {
        const int sy = kDigitTop + y;
        if (sy > kCommaBottom) break;
        for (int x = 0; x < fitted.width(); ++x)
            if (fitted.pixel(x, y) == kBlack) strip.setPixel(t.left + x, sy, kBlack);
    }
}

}  // namespace

QImage drawSampleStrip() {
    QImage strip(kStripWidth, kStripHeight, QImage::Format_RGB32);
    strip.fill(kWhite);
    for (int x = 0; x < kStripWidth; ++x) strip.setPixel(x, 0, kBeigeGrey);
    for (int y = 0; y < kStripHeight; ++y) strip.setPixel(0, y, kBeigeGrey);
    const QFont font = fittedFont();
    for (const StripText& t : kStripTexts) drawText(strip, t, font);
    for (const StripSeparator& s : kStripSeparators)
        for (int y = s.top; y < kStripHeight; ++y) strip.setPixel(s.x, y, kRed);
    return strip;
}

}  // namespace morvane::ui
