#pragma once
// A synthetic flight checked and ready to be tagged, for the geotagging's runner tests: its
// photos in a folder of their own (made camera-sized on request), the check's report, the
// positions of the matched photos.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/check/flight_check.h"
#include "core/geotag/copy_runner.h"
#include "tests/support/temp_folder.h"
#include "tests/support/check_flight_synth.h"

namespace morvane::testing {

struct CheckedFlight {
    TempFolder root;
    std::filesystem::path photos;  // root/photos
    Survey survey;
    check::FlightReport report;
    std::vector<geotag::PhotoPosition> positions;

    explicit CheckedFlight(synth::Scenario s, size_t photoSize = 0) {
        s.legLength = s.legLength == 25 ? 10 : s.legLength;
        const synth::Flight f = synth::makeFlight(s);
        photos = root.mkdir("photos");
        for (const synth::Photo& p : f.photos) {
            std::string jpeg = p.jpeg;
            // Bytes after EOI, different in every photo, so that a mixed-up copy shows.
            for (size_t i = jpeg.size(); i < photoSize; ++i) jpeg += static_cast<char>((i * 7 + p.name.size() + p.line) & 0xFF);
            root.write("photos/" + p.name, jpeg);
        }
        root.write("photos/flight.log", f.log);
        for (const std::string& l : f.fmtLines) survey.LogFormats.define(*parseFmtLine(l));
        survey.ReadLines = f.keptLines;
        survey.LogFileName = (photos / "flight.log").string();
        check::CheckOptions o;
        o.photoDir = photos.string();
        report = check::checkFlight(survey, o);
        positions = geotag::matchedPositions(survey, report, check::AltitudeColumn::Alt);
    }

    geotag::CopyPlace place(const std::string& target) const {
        return {photos.string(), target, {survey.LogFileName}};
    }
};

}  // namespace morvane::testing
