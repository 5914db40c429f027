#pragma once
// Flight-check reports filled in by hand, as the core would hand them to the window: five
// triggers 10 s apart flying east, five photos; the first photo was taken on the ground
// (no trigger), the third trigger has no photo.
#include <chrono>
#include <memory>
#include <string>

#include "core/check/flight_report.h"

namespace morvane::testing {

using namespace std::chrono_literals;

inline check::UtcTime flightStart() {
    return check::UtcTime(std::chrono::sys_days(std::chrono::year{2017} / 4 / 23).time_since_epoch() + 8h);
}

struct FixtureShape {
    bool groundShot = true;     // photo 0 has no trigger
    bool missedTrigger = true;  // trigger 2 has no photo
};

inline check::FlightReport handReport(FixtureShape shape = {}) {
    check::FlightReport r;
    const check::Micros offset = 8h + 3s + 250ms;  // the camera runs on local time
    r.offset = offset;
    r.cameras = {0};
    for (int t = 0; t < 5; ++t) {
        check::TriggerRow tr;
        tr.line = 2 + t;
        tr.utc = flightStart() + t * 10s;
        tr.latDeg = 30.3484544;
        tr.lngDeg = 100.004582 + t * 0.001;
        tr.altM = 572.21 + t;
        tr.lat = "30.3484544";
        tr.lng = std::to_string(tr.lngDeg).substr(0, 10);
        tr.alt = std::to_string(572 + t) + ".21";
        r.triggers.push_back(tr);
    }
    const auto addPhoto = [&](std::string name, check::UtcTime utc) {
        check::PhotoRow p;
        p.name = std::move(name);
        p.cameraTime = utc + offset;
        p.correctedTime = utc;
        r.photos.push_back(p);
        return static_cast<int>(r.photos.size()) - 1;
    };
    if (shape.groundShot) addPhoto("IMG_0001.JPG", flightStart() - 120s);
    int n = 2;
    for (int t = 0; t < 5; ++t) {
        if (shape.missedTrigger && t == 2) continue;
        char name[24];
        std::snprintf(name, sizeof name, "IMG_%04d.JPG", n++);
        const int p = addPhoto(name, flightStart() + t * 10s + 150ms + t * 10ms);
        r.photos[static_cast<size_t>(p)].trigger = t;
        r.triggers[static_cast<size_t>(t)].photo = p;
        r.triggers[static_cast<size_t>(t)].residual = check::Micros{150000 + t * 10000};
        ++r.matched;
    }
    r.maxResidual = check::Micros{r.matched ? 190000 : 0};
    r.verdict = r.allMatched() ? "all photos match their triggers" : "photos or triggers without a match";
    return r;
}

inline std::shared_ptr<const check::FlightReport> shared(check::FlightReport r) {
    return std::make_shared<const check::FlightReport>(std::move(r));
}

}  // namespace morvane::testing
