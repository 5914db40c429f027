/*
 * Plots a flight's trigger positions and turns mouse positions back into rows of the report.
 * Latitudes and longitudes go through one cached frame, which painting, hit testing and the scale
 * bar share, so a point is found where it was drawn. The frame is rebuilt after a new report or a
 * change of the widget's size. A click passes the row it hits to the shared selection, whose
 * change signal repaints the plot; the same hit test feeds the tooltip.
 */
#include "ui/flight_check/map_widget.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "ui/flight_check/check_colours.h"
#include "ui/flight_check/check_texts.h"
#include "ui/flight_check/focus_frame.h"
#include "ui/flight_check/uncertain_marks.h"

namespace morvane::ui {
namespace {

constexpr double kMargin = 24;
constexpr double kEarthRadius = 6371008.8;  // mean radius, metres
constexpr double kMetresPerDegree = kEarthRadius * std::numbers::pi / 180;
constexpr double kMinSpanMetres = 20;  // a flight on one spot still gets a readable scale
// Pixels from a trigger's centre within which rowAt still counts the pointer as on it.
constexpr double kReach = 7;

}  // namespace

// The selection is held by reference, so it must outlive the widget.
MapWidget::MapWidget(FlightSelection& selection, QWidget* parent) : QWidget(parent), selection_(selection) {
    setMouseTracking(true);
    setMinimumSize(160, 160);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(248, 248, 244));
    setPalette(pal);
    connect(&selection_, &FlightSelection::changed, this, [this] { update(); });
}

void MapWidget::setReport(std::shared_ptr<const check::FlightReport> report) {
    report_ = std::move(report);
    // The size check in frame() would not notice a new report at an unchanged size, so the old
    // frame is dropped here.
    frame_.reset();
    update();
}

const MapWidget::Frame& MapWidget::frame() const {
    if (frame_ && frame_->size == size()) return *frame_;
    Frame& f = frame_.emplace();
    f.size = size();
    // Without triggers the default frame is cached; its scale of 1 measures nothing, which is why
    // metresPerPixel tests for triggers itself.
    if (!report_ || report_->triggers.empty()) return f;
    double latLo = INFINITY, latHi = -INFINITY, lngLo = INFINITY, lngHi = -INFINITY;
    for (const auto& t : report_->triggers) {
        latLo = std::min(latLo, t.latDeg), latHi = std::max(latHi, t.latDeg);
        lngLo = std::min(lngLo, t.lngDeg), lngHi = std::max(lngHi, t.lngDeg);
    }
    // A degree of longitude shrinks with the cosine of the latitude: at 60° cosLat is 0.5, so
    // 0.002° of longitude is drawn as wide as 0.001° of latitude. The floor of 0.01 keeps the
    // factor from vanishing near the poles.
    f.cosLat = std::max(std::cos((latLo + latHi) / 2 * std::numbers::pi / 180), 0.01);
    const double minSpan = kMinSpanMetres / kMetresPerDegree;
    const double spanX = std::max((lngHi - lngLo) * f.cosLat, minSpan);
    const double spanY = std::max(latHi - latLo, minSpan);
    f.centreX = (lngLo + lngHi) / 2 * f.cosLat;
    f.centreY = (latLo + latHi) / 2;
    // The floor of 1 px keeps the scale positive in a widget narrower than its two margins.
    const double w = std::max(width() - 2 * kMargin, 1.0);
    const double h = std::max(height() - 2 * kMargin, 1.0);
    // The smaller scale lets both spans fit. For a flight on one spot with 272 px free each way,
    // the 20 m minimum span gives about 0.07 m per pixel.
    f.scale = std::min(w / spanX, h / spanY);
    return f;
}

// centreX already contains cosLat, so the longitude is multiplied by it before the subtraction.
// The latitude term is subtracted because Qt's y grows downwards.
QPointF MapWidget::pointOf(const Frame& f, const check::TriggerRow& t) const {
    return QPointF(width() / 2.0 + (t.lngDeg * f.cosLat - f.centreX) * f.scale, height() / 2.0 - (t.latDeg - f.centreY) * f.scale);
}

double MapWidget::metresPerPixel() const {
    if (!report_ || report_->triggers.empty()) return 0;
    return kMetresPerDegree / frame().scale;
}

std::optional<QPointF> MapWidget::triggerPoint(int trigger) const {
    if (!report_ || trigger < 0 || trigger >= static_cast<int>(report_->triggers.size())) return std::nullopt;
    return pointOf(frame(), report_->triggers[static_cast<size_t>(trigger)]);
}

std::optional<FlightRow> MapWidget::rowAt(QPointF pos) const {
    if (!report_) return std::nullopt;
    // The start's label stands for the first trigger, as its point does.
    if (!report_->triggers.empty() && startLabelRect().contains(pos)) return FlightRow{0, report_->triggers[0].photo};
    std::optional<FlightRow> best;
    double bestDistance = kReach;
    const Frame& f = frame();
    for (int t = 0; t < static_cast<int>(report_->triggers.size()); ++t) {
        const QPointF d = pointOf(f, report_->triggers[static_cast<size_t>(t)]) - pos;
        const double distance = std::hypot(d.x(), d.y());
        // With <=, the later of two equally near triggers wins.
        if (distance <= bestDistance) bestDistance = distance, best = FlightRow{t, report_->triggers[static_cast<size_t>(t)].photo};
    }
    return best;
}

void MapWidget::paintEvent(QPaintEvent*) {
    // Declared before the painter, so it is destroyed after it, once p has finished with the
    // widget.
    const FocusFrameAfterPaint focusFrame(*this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!report_ || report_->triggers.empty()) {
        p.setPen(Qt::black);
        p.drawText(rect(), Qt::AlignCenter, FlightCheckTexts::tr("(无触发位置)"));
        return;
    }
    const auto& triggers = report_->triggers;
    const int n = static_cast<int>(triggers.size());

    // The flight's path in log order, under the points.
    QPainterPath path;
    // The early return above leaves at least one trigger here, so the optionals for 0 to n - 1
    // hold a point.
    path.moveTo(*triggerPoint(0));
    for (int t = 1; t < n; ++t) path.lineTo(*triggerPoint(t));
    p.setPen(QPen(QColor(190, 190, 190), 1));
    p.drawPath(path);

    const QPointF first = *triggerPoint(0);
    p.setPen(QPen(colours::good(), 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(first, 9, 9);

    // Sure pairs first, so that a red or an uncertain one is never hidden under a neighbour.
    for (const bool redPass : {false, true}) {
        for (int t = 0; t < n; ++t) {
            const bool isMatched = triggers[static_cast<size_t>(t)].photo >= 0;
            const bool isUncertain = triggerUncertain(*report_, t);
            // The first pass skips whatever is not a sure pair and the second skips the sure
            // pairs, so a trigger is drawn exactly once.
            if ((isMatched && !isUncertain) == redPass) continue;
            const QPointF at = *triggerPoint(t);
            p.setPen(Qt::NoPen);
            p.setBrush(isUncertain ? colours::uncertain() : isMatched ? colours::matched() : colours::unmatched());
            const double r = isUncertain ? 4.5 : isMatched ? 3.5 : 5;
            p.drawEllipse(at, r, r);
        }
    }
    // The selection can name a photo without a trigger, with a negative index here; that gets no
    // ring.
    if (selection_.hasSelection() && selection_.current().trigger >= 0 && selection_.current().trigger < n) {
        p.setPen(QPen(colours::selected(), 3));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(*triggerPoint(selection_.current().trigger), 8, 8);
    }
    // The label last, on a pale ground, so that no point covers it.
    const QRectF label = startLabelRect();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 220));
    p.drawRoundedRect(label, 2, 2);
    p.setPen(colours::good());
    p.drawText(label, Qt::AlignCenter, FlightCheckTexts::tr("起点"));
    drawScaleBar(p, metresPerPixel());
    drawNorth(p);
}

QRectF MapWidget::startLabelRect() const {
    if (!report_ || report_->triggers.empty()) return {};
    const QPointF first = *triggerPoint(0);
    const QSizeF size(fontMetrics().horizontalAdvance(FlightCheckTexts::tr("起点")) + 6, fontMetrics().height() + 2);
    // Above right of the ring; flipped to the other side where the widget's edge would cut it.
    double x = first.x() + 10, y = first.y() - 10 - size.height();
    // With the first trigger at x = 310 in a 320 px widget and a 30 px label, 320 + 30 overruns
    // the edge, so the label moves to 270.
    if (x + size.width() > width()) x = first.x() - 10 - size.width();
    if (y < 0) y = first.y() + 10;
    // The inner max keeps the upper bound from falling below 0, since std::clamp is undefined with
    // reversed bounds.
    return QRectF(QPointF(std::clamp(x, 0.0, std::max(0.0, width() - size.width())),
                          std::clamp(y, 0.0, std::max(0.0, height() - size.height()))),
                  size);
}

void MapWidget::drawScaleBar(QPainter& p, double metresPerPx) const {
    // The longest round length (1, 2 or 5 times a power of ten) that fits in 120 px.
    const double most = 120 * metresPerPx;
    // The logarithm needs a positive scale, and paintEvent has already returned when there are no
    // triggers. At 0.3 m per pixel, most is 36 and the power of ten is 10; 50 is too long but 20
    // fits, giving a 20 m bar about 67 px long.
    double length = std::pow(10.0, std::floor(std::log10(most)));
    for (const double k : {5.0, 2.0, 1.0})
        if (k * length <= most) {
            length *= k;
            break;
        }
    const double px = length / metresPerPx;
    const double x = 10, y = height() - 12;
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(QPointF(x, y), QPointF(x + px, y));
    p.drawLine(QPointF(x, y - 4), QPointF(x, y));
    p.drawLine(QPointF(x + px, y - 4), QPointF(x + px, y));
    const QString label = length >= 1000 ? QStringLiteral("%1 km").arg(length / 1000) : QStringLiteral("%1 m").arg(length);
    p.drawText(QRectF(x, y - 18, px + 60, 14), Qt::AlignLeft, label);
}

// The arrow needs no rotation, because pointOf maps a greater latitude to a smaller y.
void MapWidget::drawNorth(QPainter& p) const {
    const double x = width() - 16, y = 10;
    QPainterPath arrow;
    arrow.moveTo(x, y);
    arrow.lineTo(x - 5, y + 14);
    arrow.lineTo(x + 5, y + 14);
    arrow.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    p.drawPath(arrow);
    p.setPen(Qt::black);
    p.drawText(QRectF(x - 8, y + 14, 16, 14), Qt::AlignCenter, QStringLiteral("N"));
}

void MapWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    // A click that hits no row leaves the selection as it was.
    if (const auto row = rowAt(event->position())) selection_.select(*row);
}

bool MapWidget::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && report_) {
        auto* help = static_cast<QHelpEvent*>(event);
        if (const auto row = rowAt(help->pos()))
            QToolTip::showText(help->globalPos(), hoverText(*report_, *row), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(event);
}

}  // namespace morvane::ui
