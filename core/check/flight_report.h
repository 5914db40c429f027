#pragma once
// What the flight check found, as plain values: the window draws it and the command line
// prints it without computing anything of their own.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace morvane::check {

using Micros = std::chrono::duration<int64_t, std::micro>;
using UtcTime = std::chrono::sys_time<Micros>;  // UTC, integer microseconds
// A camera's own clock reading, with no zone: the same count of microseconds since
// 1970-01-01 00:00:00 as if it were UTC.
using CameraTime = std::chrono::sys_time<Micros>;

struct TriggerRow {
    int64_t line = 0;        // 1-based, among the kept trigger lines as the fast read kept them
    int camera = 0;          // the camera instance (column I), 0 when the format has none
    UtcTime utc{};
    std::string lat, lng, alt;  // the log's own number texts, spaces trimmed
    double latDeg = 0, lngDeg = 0, altM = 0;
    int photo = -1;          // index into FlightReport::photos, -1 when no photo matched
    double residualSeconds = 0;  // photo's corrected time minus trigger time, when matched
};

struct PhotoRow {
    std::string name;        // the file name's exact bytes (UTF-8 on Linux)
    std::optional<CameraTime> cameraTime;  // nullopt: no readable time in the photo
    std::optional<UtcTime> correctedTime;  // camera time minus the offset (and drift); a time
                                           // without SubSec is taken at the middle of its second
    int trigger = -1;        // index into FlightReport::triggers, -1 when no trigger matched
    int subSecDigits = 0;    // digits of SubSecTimeOriginal, 0 when the photo has none
    std::optional<Micros> zone;            // OffsetTimeOriginal, when the photo has it
    std::optional<double> gpsLat, gpsLng, gpsAlt;  // the photo's own GPS tags, when present
    std::string problem;     // why cameraTime is missing ("no DateTimeOriginal"), UTF-8
};

struct OffsetCandidate {
    Micros offset{};         // photo clock minus UTC at the first trigger
    int pairs = 0;           // pairs that this offset holds
};

struct FlightReport {
    std::vector<TriggerRow> triggers;  // the checked camera's triggers, in log order
    std::vector<PhotoRow> photos;      // in listing order
    std::vector<int> cameras;          // the camera instances that the log holds
    int camera = 0;                    // the instance checked
    std::string photoFolder;           // where the photos were read (native path)
    int untimedTriggers = 0;           // kept lines without a GPS time (no fix yet: week 0)
    int matched = 0;
    Micros offset{};                   // photo clock minus UTC at the first trigger
    bool offsetGiven = false;          // the offset is the user's (CheckOptions::offset)
    Micros tolerance{};                // first pass: half the shortest trigger interval
    Micros tightTolerance{};           // second pass
    double driftPpm = 0;
    double maxResidualSeconds = 0;
    bool ambiguous = false;            // then candidates holds the two best offsets
    std::vector<OffsetCandidate> candidates;
    std::string verdict;               // one line, UTF-8
    bool allMatched() const {
        return !ambiguous && matched == static_cast<int>(photos.size()) &&
               matched == static_cast<int>(triggers.size());
    }
};

}  // namespace morvane::check
