#pragma once
// The flight on a time axis: trigger times as ticks on the upper row, photo times (shifted
// by the clock offset) on the lower row, each pair joined, whatever has no match in red.
// The wheel zooms about the pointer, a drag pans, a click selects, hovering names the item.
#include <QWidget>

#include <memory>
#include <optional>

#include "core/check/flight_report.h"
#include "ui/flight_check/flight_selection.h"

namespace morvane::ui {

class TimelineWidget : public QWidget {
public:
    explicit TimelineWidget(FlightSelection& selection, QWidget* parent = nullptr);

    void setReport(std::shared_ptr<const check::FlightReport> report);
    // Where trigger i or photo i is drawn, in this widget; nullopt when it has no place
    // (a photo without a time) or lies outside the visible span.
    std::optional<QPointF> triggerPoint(int trigger) const;
    std::optional<QPointF> photoPoint(int photo) const;
    // The row of the item drawn nearest to pos, when one is within reach.
    std::optional<FlightRow> rowAt(QPointF pos) const;

    // Unmatched items on either side of the visible span, on each row.
    struct Beyond {
        int triggersLeft = 0, triggersRight = 0, photosLeft = 0, photosRight = 0;
        bool operator==(const Beyond&) const = default;
    };
    Beyond unmatchedBeyond() const;

    // Zooms by factor (above 1: closer) keeping the time under x in place; pans by dx px.
    void zoom(double factor, double x);
    void pan(double dx);
    QSize sizeHint() const override { return {700, 120}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool event(QEvent* event) override;

private:
    double xOf(double micros) const;
    double triggerY() const;
    double photoY() const;
    void fit();
    void drawAxis(QPainter& p) const;
    void drawBeyond(QPainter& p) const;

    FlightSelection& selection_;
    std::shared_ptr<const check::FlightReport> report_;
    double from_ = 0, to_ = 1;  // the visible span, microseconds since 1970 (UTC)
    std::optional<QPointF> pressAt_;
    double pressFrom_ = 0;
    bool dragged_ = false;
};

}  // namespace morvane::ui
