// The flight check's input side: a log of any bytes (text, or binary when it begins with a
// binary header) read as the fast read reads it, its kept lines taken as trigger lines by
// the names of their FMT, then matched by time against a few photo times of the input. No
// input may crash, overflow or fail with anything but the Failure that the user sees.
#include <cstring>
#include <string>
#include <vector>

#include "core/check/flight_check.h"
#include "core/check/trigger_lines.h"
#include "core/failures.h"
#include "core/flightlog/log_read.h"
#include "fuzz/choppy_source.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morvane;
    fuzz::FuzzInput in(data, size);
    static const char* const kKeywords[] = {"CAM", "TRIG", "GPS", ""};
    const uint8_t choice = in.byte();
    std::string keyword = kKeywords[choice % 4];
    if (keyword.empty()) keyword = std::string(in.piece(8));
    // Photo times: up to 8 camera times in microseconds, any 8 bytes each.
    check::FlightReport report;
    for (int i = 0, n = in.byte() % 9; i < n; ++i) {
        int64_t us = 0;
        const std::string_view b = in.take(sizeof us);
        std::memcpy(&us, b.data(), b.size());
        check::PhotoRow p;
        p.name = "P" + std::to_string(i) + ".jpg";
        if (us % 7 != 0) p.cameraTime = check::CameraTime{check::Micros{us}};
        p.subSecDigits = static_cast<int>(static_cast<uint64_t>(us) % 4);
        report.photos.push_back(std::move(p));
    }
    const int64_t offsetSeconds = static_cast<int8_t>(in.byte());
    const std::string log(in.rest());

    Survey survey;
    fuzz::ChoppySource source(log, {log.size()});
    try {
        LogScan scan = readLog(source, {keyword, false}, {}, &survey.LogFormats);
        survey.ReadLines = std::move(scan.kept);
        const std::vector<std::string_view> lines = check::keptLines(survey.ReadLines);
        survey.LogFormats.recordKept(survey.ReadLines);
        // What the read records per kept line, and what a walk over them meets, is what
        // resolving the line afresh gives.
        FmtCatalogue::InForce walk(survey.LogFormats);
        for (size_t i = 0; i < lines.size(); ++i) {
            const MessageFormat* f = survey.LogFormats.ofLineAt(lines[i], static_cast<int64_t>(i));
            if (survey.LogFormats.ofKeptLine(lines[i], static_cast<int64_t>(i), lines.size()) != f || walk.next(lines[i]) != f)
                __builtin_trap();
        }
        const check::TriggerLog triggers = check::readTriggers(survey);
        report.triggers = triggers.rows;
        const check::FlightReport matched = check::matchFlight(report, check::Micros{offsetSeconds * 1'000'000});
        if (matched.matched < 0 || static_cast<size_t>(matched.matched) > matched.photos.size()) __builtin_trap();
    } catch (const Failure&) {
        // What the user would see: no trigger lines, no FMT for them, no time columns.
    }
    return 0;
}
