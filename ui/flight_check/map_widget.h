#pragma once
// The trigger positions on the ground: an equirectangular plot scaled to the flight, north
// up, with a scale bar. Matched triggers in one colour, triggers without a photo in red,
// the first trigger ringed. Nothing is fetched: no tiles, no map service.
#include <QWidget>

#include <memory>
#include <optional>

#include "core/check/flight_report.h"
#include "ui/flight_check/flight_selection.h"

namespace morvane::ui {

class MapWidget : public QWidget {
public:
    explicit MapWidget(FlightSelection& selection, QWidget* parent = nullptr);

    void setReport(std::shared_ptr<const check::FlightReport> report);
    // Where trigger i is drawn, in this widget.
    std::optional<QPointF> triggerPoint(int trigger) const;
    std::optional<FlightRow> rowAt(QPointF pos) const;
    // Where the "起点" label of the first trigger stands: beside its ring, inside the widget.
    QRectF startLabelRect() const;
    // Metres on the ground per pixel of the plot; 0 without triggers.
    double metresPerPixel() const;
    QSize sizeHint() const override { return {320, 320}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    struct Frame {
        double centreX = 0, centreY = 0;  // projected degrees at the widget's centre
        double scale = 1;                 // pixels per projected degree
        double cosLat = 1;
        QSize size;                       // the widget's size that it was made for
    };
    // The plot's frame, computed once per report and size: every point and hover needs it.
    const Frame& frame() const;
    QPointF pointOf(const Frame& f, const check::TriggerRow& t) const;
    void drawScaleBar(QPainter& p, double metresPerPx) const;
    void drawNorth(QPainter& p) const;

    FlightSelection& selection_;
    std::shared_ptr<const check::FlightReport> report_;
    mutable std::optional<Frame> frame_;
};

}  // namespace morvane::ui
