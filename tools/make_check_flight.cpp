// Writes synthetic flights for the flight check: flight.log, the photos and truth.txt.
//   make_check_flight list
//   make_check_flight SCENARIO|all FOLDER      one scenario (or each, in a folder of its own)
//   make_check_flight example FOLDER           the small example flight of examples/check-flight
//   make_check_flight bench COUNT BYTES FOLDER photos of a camera's size, for the benchmarks
//   make_check_flight matched COUNT BYTES FOLDER the same, each photo paired with a trigger of
//                                              flight.log (the geotagging's benchmarks)
//   make_check_flight kind KIND SEED FOLDER     one flight of a kind (see flightKinds), as the table draws it
//   make_check_flight ppk SCENARIO|example FOLDER  the flight and its PPK event files (each time
//                                              form), the per-epoch track to be refused, events-truth.txt
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/check_flight_synth.h"
#include "tests/support/ppk_events_synth.h"

using namespace morvane::synth;

namespace {

int usage() {
    std::fputs("usage: make_check_flight list | SCENARIO|all FOLDER | example FOLDER | bench|matched COUNT BYTES FOLDER | kind KIND SEED FOLDER\n"
               "       make_check_flight ppk SCENARIO|example FOLDER\n", stderr);
    return 2;
}

// Two ground shots and one missed trigger in a short survey of two legs.
Scenario exampleScenario() {
    Scenario s;
    s.name = "example";
    s.seed = 2024;
    s.triggers = 16;
    s.legLength = 4;
    s.turnSeconds = 9;
    s.intervalJitter = 0.4;  // distance triggering in a gusty wind
    s.ground = 2;
    s.missed = 1;
    s.zoneHours = 8;
    s.offsetTag = true;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    const std::string what = argv[1];
    if (what == "list") {
        for (const Scenario& s : standardScenarios()) std::printf("%s\n", s.name.c_str());
        return 0;
    }
    if (what == "bench") {
        if (argc != 5) return usage();
        Scenario s;
        s.triggers = std::atoi(argv[2]);
        const size_t bytes = static_cast<size_t>(std::atoll(argv[3]));
        Flight f = makeFlight(s);
        std::filesystem::create_directories(argv[4]);
        // A camera writes its thumbnail and maker notes into APP1: some 40 KB of tags.
        for (size_t i = 0; i < f.photos.size(); ++i) {
            ExifTimes x;
            char when[32];
            std::snprintf(when, sizeof when, "2024:02:05 07:%02zu:%02zu", i / 60 % 60, i % 60);
            x.dateTime = when;
            x.subSec = "37";
            x.padding = 40000;
            f.photos[i].jpeg = jpegWithExif(x, bytes);
        }
        writeFlight(f, argv[4]);
        return 0;
    }
    if (what == "matched") {
        if (argc != 5) return usage();
        Scenario s;
        s.name = "matched";
        s.triggers = std::atoi(argv[2]);
        s.photoSize = static_cast<size_t>(std::atoll(argv[3]));
        s.padding = 40000;  // as a camera's tags and thumbnail make it
        std::filesystem::create_directories(argv[4]);
        writeFlight(makeFlight(s), argv[4]);
        return 0;
    }
    if (what == "kind") {
        if (argc != 5) return usage();
        std::filesystem::create_directories(argv[4]);
        const Flight f = makeFlight(flightOfKind(argv[2], static_cast<uint32_t>(std::atol(argv[3]))));
        writeFlight(f, argv[4]);
        if (f.tie) std::printf("a true tie: times cannot decide\n");
        return 0;
    }
    if (what == "ppk") {
        if (argc != 4) return usage();
        Scenario s = exampleScenario();
        for (const Scenario& c : standardScenarios())
            if (c.name == argv[2]) s = c;
        if (std::string(argv[2]) != "example" && s.name != argv[2]) return usage();
        const std::string folder = argv[3];
        std::filesystem::create_directories(folder);
        const Flight f = makeFlight(s);
        writeFlight(f, folder);
        EventScenario es;
        if (f.photos.size() < 40) es.unmarked = 1, es.extra = 1, es.floats = 2, es.singles = 1;
        const auto put = [&](const std::string& name, const std::string& bytes) {
            std::ofstream(folder + "/" + name, std::ios::binary) << bytes;
        };
        const EventFile ef = makeEventFile(f, es, {});
        put("events.pos", ef.text);
        put("events-gpst-week.pos", makeEventFile(f, es, {EventTimes::GpstWeek, false, ' ', false}).text);
        put("events-utc-comma.pos", makeEventFile(f, es, {EventTimes::UtcDate, false, ',', false}).text);
        put("events-jst-dms.pos", makeEventFile(f, es, {EventTimes::JstDate, true, ' ', false}).text);
        put("track.pos", makeEpochTrack(f, {}));
        // One line per photo: its name, its event's line in events.pos (0: none) and the event's Q.
        std::string truth;
        for (const Photo& p : f.photos) {
            const auto t = ef.ofPhoto.find(p.name);
            truth += p.name + " " + (t == ef.ofPhoto.end() ? "0 0" : std::to_string(t->second.line) + " " + std::to_string(t->second.quality)) + "\n";
        }
        put("events-truth.txt", truth);
        return 0;
    }
    if (argc != 3) return usage();
    const std::string folder = argv[2];
    const auto write = [](const Scenario& s, const std::string& to) {
        std::filesystem::create_directories(to);
        writeFlight(makeFlight(s), to);
    };
    if (what == "example") {
        write(exampleScenario(), folder);
        return 0;
    }
    bool found = false;
    for (const Scenario& s : standardScenarios()) {
        if (what == "all") write(s, folder + "/" + s.name);
        else if (what == s.name) write(s, folder), found = true;
    }
    if (what != "all" && !found) {
        std::fprintf(stderr, "make_check_flight: no scenario '%s' (see 'make_check_flight list')\n", what.c_str());
        return 2;
    }
    return 0;
}
