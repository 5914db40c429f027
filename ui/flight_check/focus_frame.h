#pragma once
// The focus frame of a widget that paints itself (the timeline, the map): declared before the
// widget's own painter in its paintEvent, it draws the style's focus rectangle over what was
// painted, once that painter has ended, while the widget has the keyboard focus.
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace morvane::ui {

class FocusFrameAfterPaint {
public:
    explicit FocusFrameAfterPaint(QWidget& widget) : widget_(widget) {}
    ~FocusFrameAfterPaint() {
        if (!widget_.hasFocus()) return;
        QPainter p(&widget_);
        QStyleOptionFocusRect option;
        option.initFrom(&widget_);
        option.rect = widget_.rect().adjusted(1, 1, -1, -1);
        option.backgroundColor = widget_.palette().color(widget_.backgroundRole());
        // The frame only: a style that tints the inside of its focus rectangle (Fusion) would
        // otherwise wash out the picture under it.
        const QRect edge = widget_.rect();
        p.setClipRegion(QRegion(edge) - QRegion(edge.adjusted(4, 4, -4, -4)));
        widget_.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, &widget_);
    }
    FocusFrameAfterPaint(const FocusFrameAfterPaint&) = delete;
    FocusFrameAfterPaint& operator=(const FocusFrameAfterPaint&) = delete;

private:
    QWidget& widget_;
};

}  // namespace morvane::ui
