/*
 * Draws triggers and photos as ticks on two rows of one time axis, links the pairs, and lets the
 * user zoom, drag and pick. The visible window runs from from_ to to_, in microseconds since the
 * epoch, and xOf maps it onto the pixels between the caption column and the right margin. A new
 * report fits the window to its data; the wheel and dragging then change it and ask for a repaint.
 * Painting and hit testing place items through the same mapping, and the span must stay above zero
 * because that mapping divides by it. Clicks go to the shared selection, whose change signal
 * repaints the widget.
 */
#include "ui/flight_check/timeline_widget.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

#include "ui/flight_check/check_colours.h"
#include "ui/flight_check/check_texts.h"
#include "ui/flight_check/focus_frame.h"
#include "ui/flight_check/uncertain_marks.h"

namespace morvane::ui {
namespace {

constexpr double kLeft = 44;   // room for the row captions
constexpr double kRight = 12;
constexpr double kTick = 10;   // half the height of a tick
constexpr double kReach = 6;   // how near the pointer must be to an item
constexpr double kStrayFactor = 20;  // photos spread over more than this many flights' spans

// A double holds whole numbers exactly up to 2^53, about 285 years in microseconds, so present-day
// times lose nothing here.
double micros(check::UtcTime t) { return static_cast<double>(t.time_since_epoch().count()); }

}  // namespace

TimelineWidget::TimelineWidget(FlightSelection& selection, QWidget* parent) : QWidget(parent), selection_(selection) {
    setMouseTracking(true);
    setMinimumHeight(90);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    connect(&selection_, &FlightSelection::changed, this, [this] { update(); });
}

void TimelineWidget::setReport(std::shared_ptr<const check::FlightReport> report) {
    report_ = std::move(report);
    // Reads report_, so it must follow the assignment. It also discards the zoom and drag position
    // of the report before.
    fit();
    update();
}

void TimelineWidget::fit() {
    double lo = INFINITY, hi = -INFINITY, triggersLo = INFINITY, triggersHi = -INFINITY;
    if (report_) {
        for (const auto& t : report_->triggers) triggersLo = std::min(triggersLo, micros(t.utc)), triggersHi = std::max(triggersHi, micros(t.utc));
        lo = triggersLo, hi = triggersHi;
        for (const auto& p : report_->photos)
            if (p.correctedTime) lo = std::min(lo, micros(*p.correctedTime)), hi = std::max(hi, micros(*p.correctedTime));
    }
    // With no report, or no item that has a time, lo is still above hi; the window then becomes 5
    // s either side of the epoch.
    if (!(lo <= hi)) lo = hi = 0;
    // A stray photo far from the flight (another day's, a clock gone wrong) would squeeze the
    // flight into a line: then the flight fills the view and the edge marks count the rest.
    const double flight = triggersHi - triggersLo;
    // A 10-minute flight allows a total spread of 200 minutes, so a photo from the next day falls
    // outside the view. With no trigger or a single one, flight is not above 0 and the view covers
    // whatever has a time.
    if (flight > 0 && hi - lo > kStrayFactor * flight) lo = triggersLo, hi = triggersHi;
    // At least 5 s on either side, so a single item still gives a span of 10 s for xOf to divide
    // by. A 10-minute spread gets 18 s.
    const double pad = std::max((hi - lo) * 0.03, 5e6);
    from_ = lo - pad;
    to_ = hi + pad;
}

// Uses the same pixel limits as triggerPoint and photoPoint, so an unmatched item with a time is
// either in view or counted here. Photos without a corrected time have no place on the axis and
// are left out.
TimelineWidget::Beyond TimelineWidget::unmatchedBeyond() const {
    Beyond b;
    if (!report_) return b;
    const double left = kLeft, right = width() - kRight;
    const auto count = [&](double x, int& before, int& after) {
        if (x < left) ++before;
        if (x > right) ++after;
    };
    for (const auto& t : report_->triggers)
        if (t.photo < 0) count(xOf(micros(t.utc)), b.triggersLeft, b.triggersRight);
    for (const auto& p : report_->photos)
        if (p.trigger < 0 && p.correctedTime) count(xOf(micros(*p.correctedTime)), b.photosLeft, b.photosRight);
    return b;
}

void TimelineWidget::drawBeyond(QPainter& p) const {
    // Red arrows at the edges: unmatched items that the view does not show, with their count.
    const Beyond b = unmatchedBeyond();
    const auto mark = [&](int n, double y, bool left) {
        // No arrow is drawn for a side with nothing beyond it.
        if (n == 0) return;
        // Inside the span, tip at its edge, clear of the row captions.
        const double tip = left ? kLeft : width() - kRight;
        const double base = left ? tip + 9 : tip - 9;
        QPolygonF arrow;
        arrow << QPointF(tip, y) << QPointF(base, y - 6) << QPointF(base, y + 6);
        p.setPen(Qt::NoPen);
        p.setBrush(colours::unmatched());
        p.drawPolygon(arrow);
        p.setPen(colours::unmatched());
        const QRectF text = left ? QRectF(tip, y - 20, 40, 12) : QRectF(tip - 40, y - 20, 40, 12);
        p.drawText(text, left ? Qt::AlignLeft : Qt::AlignRight, QString::number(n));
    };
    mark(b.triggersLeft, triggerY(), true);
    mark(b.triggersRight, triggerY(), false);
    mark(b.photosLeft, photoY(), true);
    mark(b.photosRight, photoY(), false);
}

// Linear and not clamped: a time outside the window gives an x outside the plot, which callers
// test for or leave to the clip. In a 256 px widget the plot is 200 px wide, so the middle of the
// window lands at 44 + 100 = 144.
double TimelineWidget::xOf(double us) const {
    return kLeft + (us - from_) / (to_ - from_) * (width() - kLeft - kRight);
}
double TimelineWidget::triggerY() const { return height() * 0.30; }
double TimelineWidget::photoY() const { return height() * 0.62; }

std::optional<QPointF> TimelineWidget::triggerPoint(int trigger) const {
    if (!report_ || trigger < 0 || trigger >= static_cast<int>(report_->triggers.size())) return std::nullopt;
    const double x = xOf(micros(report_->triggers[static_cast<size_t>(trigger)].utc));
    // An item out of view has no point, so rowAt cannot pick something the user does not see.
    if (x < kLeft || x > width() - kRight) return std::nullopt;
    return QPointF(x, triggerY());
}

std::optional<QPointF> TimelineWidget::photoPoint(int photo) const {
    if (!report_ || photo < 0 || photo >= static_cast<int>(report_->photos.size())) return std::nullopt;
    const auto& t = report_->photos[static_cast<size_t>(photo)].correctedTime;
    if (!t) return std::nullopt;
    const double x = xOf(micros(*t));
    if (x < kLeft || x > width() - kRight) return std::nullopt;
    return QPointF(x, photoY());
}

std::optional<FlightRow> TimelineWidget::rowAt(QPointF pos) const {
    if (!report_) return std::nullopt;
    std::optional<FlightRow> best;
    double bestDistance = kReach;
    const auto consider = [&](std::optional<QPointF> at, FlightRow row) {
        // The pointer must be within 16 px of the row's height; after that, horizontal distance
        // alone decides. In a 90 px widget the rows lie at 27 and 55.8, so their bands overlap
        // slightly between them and the nearer x wins there.
        if (!at || std::abs(pos.y() - at->y()) > kTick + kReach) return;
        const double d = std::abs(pos.x() - at->x());
        // On a tie the item considered later wins, so a photo beats a trigger at the same
        // distance.
        if (d <= bestDistance) bestDistance = d, best = row;
    };
    // A row carries the item and its partner, so picking either tick of a pair gives the same row;
    // the partner's index is negative when there is none.
    for (int t = 0; t < static_cast<int>(report_->triggers.size()); ++t)
        consider(triggerPoint(t), {t, report_->triggers[static_cast<size_t>(t)].photo});
    for (int p = 0; p < static_cast<int>(report_->photos.size()); ++p)
        consider(photoPoint(p), {report_->photos[static_cast<size_t>(p)].trigger, p});
    return best;
}

// Keeps the time under x in place. For a window of 0 to 100 s with the pointer at 25 s, a factor
// of 1.25 gives a span of 80 s and a window of 5 to 85 s, where 25 s is again a quarter of the way
// along.
void TimelineWidget::zoom(double factor, double x) {
    const double at = from_ + (x - kLeft) / (width() - kLeft - kRight) * (to_ - from_);
    const double span = std::max((to_ - from_) / factor, 1e3);  // no closer than 1 ms across
    // Must be taken before from_ and to_ change, as it records where the pointer stood in the old
    // window.
    const double share = (at - from_) / (to_ - from_);
    from_ = at - share * span;
    to_ = from_ + span;
    update();
}

// A positive dx moves the window to earlier times, so the drawing shifts right: 100 px on a 200 px
// plot spanning 60 s is 30 s.
void TimelineWidget::pan(double dx) {
    const double shift = dx / (width() - kLeft - kRight) * (to_ - from_);
    from_ -= shift;
    to_ -= shift;
    update();
}

void TimelineWidget::paintEvent(QPaintEvent*) {
    // Outlives the painter p declared after it, so its destructor runs when painting has ended.
    const FocusFrameAfterPaint focusFrame(*this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::black);  // on the white ground whatever the desktop's colours
    p.drawText(QRectF(4, triggerY() - 8, kLeft - 6, 16), Qt::AlignLeft | Qt::AlignVCenter, FlightCheckTexts::tr("触发"));
    p.drawText(QRectF(4, photoY() - 8, kLeft - 6, 16), Qt::AlignLeft | Qt::AlignVCenter, FlightCheckTexts::tr("照片"));
    p.setPen(QPen(QColor(210, 210, 210), 1));
    p.drawLine(QPointF(kLeft, triggerY()), QPointF(width() - kRight, triggerY()));
    p.drawLine(QPointF(kLeft, photoY()), QPointF(width() - kRight, photoY()));
    drawAxis(p);
    // The captions, row lines and axis are drawn even without a report.
    if (!report_) return;
    drawBeyond(p);
    // Items outside the window still get an x from xOf; the clip keeps them off the captions. The
    // 4 px to spare let a tick at the very edge show its full width.
    p.setClipRect(QRectF(kLeft - 4, 0, width() - kLeft - kRight + 8, height()));

    const auto& triggers = report_->triggers;
    const auto& photos = report_->photos;
    // Pairs first, so that the ticks stand above their links.
    for (int t = 0; t < static_cast<int>(triggers.size()); ++t) {
        const int ph = triggers[static_cast<size_t>(t)].photo;
        // Links are drawn from the trigger's side, so a pair gets a single line. If one end is out
        // of view, the clipped line still shows which way it lies.
        if (ph < 0) continue;
        const double xt = xOf(micros(triggers[static_cast<size_t>(t)].utc));
        const auto& ct = photos[static_cast<size_t>(ph)].correctedTime;
        if (!ct) continue;
        const bool sure = !photos[static_cast<size_t>(ph)].uncertain();
        p.setPen(QPen(sure ? colours::pairLink() : colours::uncertain(), 1, sure ? Qt::SolidLine : Qt::DashLine));
        p.drawLine(QPointF(xt, triggerY() + kTick), QPointF(xOf(micros(*ct)), photoY() - kTick));
    }
    const auto tick = [&](double x, double y, bool isMatched, bool isSelected, bool isUncertain) {
        x = std::round(x);  // on whole pixels, so that a thin tick keeps its full colour
        if (isSelected) {
            p.setPen(QPen(colours::selected(), 3));
            p.setBrush(Qt::NoBrush);
            p.drawEllipse(QPointF(x, y), kTick + 3, kTick + 3);
        }
        // An unmatched mark is wider and taller, so that it is seen at any zoom.
        const QColor colour = isUncertain ? colours::uncertain() : isMatched ? colours::matched() : colours::unmatched();
        // The flat cap ends the tick exactly at h instead of adding half the pen's width.
        p.setPen(QPen(colour, isMatched ? 2 : 4, Qt::SolidLine, Qt::FlatCap));
        const double h = isMatched ? kTick : kTick + 3;
        p.drawLine(QPointF(x, y - h), QPointF(x, y + h));
    };
    for (int t = 0; t < static_cast<int>(triggers.size()); ++t) {
        const auto& tr = triggers[static_cast<size_t>(t)];
        tick(xOf(micros(tr.utc)), triggerY(), tr.photo >= 0, selection_.isSelected({t, tr.photo}), triggerUncertain(*report_, t));
    }
    for (int ph = 0; ph < static_cast<int>(photos.size()); ++ph) {
        const auto& pr = photos[static_cast<size_t>(ph)];
        if (!pr.correctedTime) continue;
        // Uncertainty counts here for a matched photo only, so an unmatched one keeps the
        // unmatched colour.
        tick(xOf(micros(*pr.correctedTime)), photoY(), pr.trigger >= 0, selection_.isSelected({pr.trigger, ph}),
             pr.trigger >= 0 && pr.uncertain());
    }
}

void TimelineWidget::drawAxis(QPainter& p) const {
    // A few time labels along the bottom, at a round step for the visible span.
    const double span = to_ - from_;
    static const double steps[] = {1e3, 1e4, 1e5, 1e6, 2e6, 5e6, 1e7, 3e7, 6e7, 1.2e8, 3e8, 6e8, 1.8e9, 3.6e9, 2.16e10, 8.64e10};
    // The longest step, one day, stays in use for spans of more than eight days, which no entry
    // divides into 8 or fewer.
    double step = steps[std::size(steps) - 1];
    // Takes the smallest step that gives at most 8 intervals: 10 minutes divided by 1 minute is
    // 10, too many, while 2 minutes gives 5.
    for (const double s : steps)
        if (span / s <= 8) {
            step = s;
            break;
        }
    const double y = height() - 16;
    p.setPen(QPen(QColor(120, 120, 120), 1));
    p.drawLine(QPointF(kLeft, y), QPointF(width() - kRight, y));
    // Each label centred under its tick, but moved inside the widget at its edges, and left
    // out where it would run into the one before.
    double lastRight = -1;
    // Starts at the first multiple of step inside the window, so labels fall on round times: from
    // 12:03:10 with a 2-minute step, the first is 12:04:00.
    for (double t = std::ceil(from_ / step) * step; t <= to_; t += step) {
        const double x = xOf(t);
        p.drawLine(QPointF(x, y), QPointF(x, y + 3));
        // Steps below one second keep four more characters, since neighbouring labels would
        // otherwise read the same.
        const QString label = timeText(check::UtcTime(check::Micros(static_cast<int64_t>(t)))).mid(11, step < 1e6 ? 12 : 8);
        const double w = p.fontMetrics().horizontalAdvance(label) + 2;
        const double left = std::clamp(x - w / 2, 0.0, std::max(0.0, width() - w));
        // The tick itself is already drawn, and lastRight keeps the end of the last label shown,
        // so a skipped label does not block the next.
        if (left < lastRight + 4) continue;
        p.drawText(QRectF(left, y + 2, w, 14), Qt::AlignHCenter | Qt::AlignTop, label);
        lastRight = left + w;
    }
}

void TimelineWidget::wheelEvent(QWheelEvent* event) {
    // Qt reports 120 units for a common wheel notch, and finer devices send fractions. One notch
    // forward zooms by 1.25 and one back by 0.8, which cancel out unless the 1 ms limit was
    // reached.
    const double notches = event->angleDelta().y() / 120.0;
    if (notches != 0) zoom(std::pow(1.25, notches), event->position().x());
    // Accepted even without a vertical turn, so that a scrolling parent does not move as well.
    event->accept();
}

void TimelineWidget::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    pressAt_ = event->position();
    // The drag is measured from this window start, not from the previous move.
    pressFrom_ = from_;
    dragged_ = false;
}

void TimelineWidget::mouseMoveEvent(QMouseEvent* event) {
    // Mouse tracking also delivers moves with no button held, so both a recorded press and the
    // held button are required.
    if (!pressAt_ || !(event->buttons() & Qt::LeftButton)) return;
    const double dx = event->position().x() - pressAt_->x();
    // Movement under 3 px still counts as a click. Once set, the flag lasts until the next press,
    // so dragging back to the start does not select anything on release.
    if (std::abs(dx) >= 3) dragged_ = true;
    if (!dragged_) return;
    const double span = to_ - from_;
    // Working from pressFrom_ keeps rounding from piling up over many moves, and returning the
    // pointer to its start restores the window.
    from_ = pressFrom_ - dx / (width() - kLeft - kRight) * span;
    to_ = from_ + span;
    update();
}

void TimelineWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !pressAt_) return;
    if (!dragged_) {
        if (const auto row = rowAt(event->position())) selection_.select(*row);
    }
    // Ends the press for clicks and drags alike, so later moves do not shift the window.
    pressAt_.reset();
}

bool TimelineWidget::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && report_) {
        auto* help = static_cast<QHelpEvent*>(event);
        const auto row = rowAt(help->pos());
        if (!row) {
            // Removes a tooltip left over from an item the pointer has moved away from.
            QToolTip::hideText();
            return true;
        }
        QToolTip::showText(help->globalPos(), hoverText(*report_, *row), this);
        return true;
    }
    return QWidget::event(event);
}

}  // namespace morvane::ui
