// The flight-check window on a long flight: how long it takes to draw a report of N
// triggers and N photos (table, timeline and map), to repaint it, to find the item under
// the pointer and to sort the table. Prints the medians in ms.
//   flight_check_window_bench N RUNS      (QT_QPA_PLATFORM=offscreen)
#include <QApplication>
#include <QElapsedTimer>
#include <QTableView>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "ui/flight_check/U_FlightCheck.h"
#include "ui/flight_check/map_widget.h"
#include "ui/flight_check/timeline_widget.h"

using namespace morvane;
using namespace std::chrono_literals;

namespace {

// Takes a copy, so the caller's order is kept. For an even count it gives the upper of the middle
// two: of 4 runs, v[2]. The list must not be empty, which main ensures by making at least one run.
double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// A survey of legs of 25 triggers 2 s apart; every 50th trigger has no photo.
check::FlightReport longFlight(int n) {
    check::FlightReport r;
    const check::UtcTime start{std::chrono::sys_days(std::chrono::year{2024} / 2 / 6).time_since_epoch() + 7h};
    for (int t = 0; t < n; ++t) {
        check::TriggerRow tr;
        tr.line = t + 1;
        tr.utc = start + t * 2s;
        // Odd legs run backwards, so the track turns at the end of a leg instead of jumping back:
        // trigger 24 is leg 0, step 24, trigger 25 is leg 1, step 24 again, and trigger 49 is leg
        // 1, step 0.
        const int leg = t / 25, step = leg % 2 ? 24 - t % 25 : t % 25;
        tr.latDeg = 30.3 + step * 0.0003;
        tr.lngDeg = 100.0 + leg * 0.0004;
        tr.lat = std::to_string(tr.latDeg);
        tr.lng = std::to_string(tr.lngDeg);
        tr.alt = "572.21";
        r.triggers.push_back(tr);
    }
    for (int t = 0; t < n; ++t) {
        check::PhotoRow p;
        p.name = "DSC" + std::to_string(10000 + t) + ".JPG";
        p.correctedTime = r.triggers[static_cast<size_t>(t)].utc + 120ms;
        p.cameraTime = *p.correctedTime + 8h;
        // Triggers 49, 99 and so on stay without a photo, yet a photo row is still added for them,
        // unpaired, so photo index and trigger index stay equal. A pair is written on both sides,
        // and its photo index is taken before push_back adds the row.
        if (t % 50 != 49) {
            p.trigger = t;
            r.triggers[static_cast<size_t>(t)].photo = static_cast<int>(r.photos.size());
            // The 120 ms by which correctedTime follows the trigger, in microseconds.
            r.triggers[static_cast<size_t>(t)].residual = morvane::check::Micros{120000};
            ++r.matched;
        }
        r.photos.push_back(p);
    }
    r.verdict = "bench";
    return r;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: flight_check_window_bench N RUNS\n");
        return 2;
    }
    QApplication app(argc, argv);
    const int n = std::atoi(argv[1]), runs = std::max(1, std::atoi(argv[2]));
    ui::CheckOutcome outcome;
    outcome.survey = std::make_shared<Survey>();
    outcome.report = std::make_shared<const check::FlightReport>(longFlight(n));

    ui::TF_FlightCheck w(ui::FlightCheckCalls{});
    w.resize(1200, 800);
    w.show();
    // Handles the events of showing the window before the first timing starts.
    QApplication::processEvents();
    std::vector<double> draw, repaint, hover, sort;
    QElapsedTimer clock;
    for (int i = 0; i < runs; ++i) {
        clock.start();
        // The grab that follows paints into a pixmap at once, so the time covers the drawing
        // without waiting for the event loop.
        w.showOutcome(outcome);
        (void)w.grab();
        draw.push_back(clock.nsecsElapsed() / 1e6);

        clock.start();
        (void)w.Timeline->grab();
        (void)w.Map->grab();
        repaint.push_back(clock.nsecsElapsed() / 1e6);

        clock.start();
        for (int k = 0; k < 100; ++k) {
            (void)w.Map->rowAt(QPointF(100 + k, 100 + k));
            (void)w.Timeline->rowAt(QPointF(100 + k * 5, 40));
        }
        // Nanoseconds to milliseconds, then over the 100 rounds: the figure is for one map lookup
        // and one timeline lookup together.
        hover.push_back(clock.nsecsElapsed() / 1e6 / 100);

        clock.start();
        w.Table->sortByColumn(4, Qt::DescendingOrder);
        (void)w.Table->grab();
        sort.push_back(clock.nsecsElapsed() / 1e6);
    }
    std::printf("triggers %d: draw %.1f ms, repaint timeline+map %.1f ms, hover %.3f ms, sort %.1f ms\n", n, median(draw),
                median(repaint), median(hover), median(sort));
    return 0;
}
