/*
 * Keeps a text and a width for each panel and paints the panels itself. setPanel stores changed
 * values and schedules a repaint; paintEvent then takes each place from panelRect. A panel index
 * out of range throws, since the array is read through at().
 */
#include "ui/panel_status_bar.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <qdrawutil.h>

namespace morvane::ui {

PanelStatusBar::PanelStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(true);
    setFocusPolicy(Qt::NoFocus);
    // The system's status-bar font, not the form's.
    setFont(QApplication::font("QStatusBar"));
    for (size_t i = 0; i < panels_.size(); ++i) panels_[i].width = kDesignPanelWidths[i];
}

void PanelStatusBar::setPanel(int i, const QString& text, int width) {
    Panel& p = panels_.at(static_cast<size_t>(i));
    if (p.text == text && p.width == width) return;
    p.text = text;
    p.width = width;
    update();
}

QRect PanelStatusBar::panelRect(int i) const {
    int left = 0;
    for (int k = 0; k < i; ++k) left += std::max(0, panels_.at(static_cast<size_t>(k)).width);
    // Negative widths count as 0. With 340 pixels of panels before it on a 300 pixel bar, the last
    // panel gets max(0, -40) = 0.
    const int width = i == kPanels - 1 ? std::max(0, this->width() - left) : std::max(0, panels_.at(static_cast<size_t>(i)).width);
    return QRect(left, 0, width, height());
}

// The base class's painting is not called, so a message set with showMessage is not drawn.
void PanelStatusBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    for (int i = 0; i < kPanels; ++i) {
        const QRect r = panelRect(i).adjusted(0, 2, -2, 0);
        // The 2 pixel gap is already taken off, so a panel 2 pixels wide or less is skipped.
        if (r.width() <= 0 || r.left() >= width()) continue;
        qDrawShadePanel(&p, r, palette(), true, 1);
        p.save();
        p.setClipRect(r.adjusted(1, 1, -1, -1));
        p.drawText(r.adjusted(3, 1, -2, -1), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, panels_.at(static_cast<size_t>(i)).text);
        p.restore();
    }
}

}  // namespace morvane::ui
