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
    int64_t fileLine = 0;    // 1-based, in the log file (a binary log: in its --convert text); 0 unknown
    int camera = 0;          // the camera instance (column I), 0 when the format has none
    UtcTime utc{};
    std::string lat, lng, alt;  // the log's own number texts, spaces trimmed
    double latDeg = 0, lngDeg = 0, altM = 0;
    int photo = -1;          // index into FlightReport::photos, -1 when no photo matched
    Micros residual{};       // the photo's reading (its middle) in UTC minus the trigger time, when matched
    bool close = false;      // closer to the trigger before it than a photo time can tell: never paired
};

struct PhotoRow {
    std::string name;        // the file name's exact bytes (UTF-8 on Linux)
    std::optional<CameraTime> cameraTime;  // nullopt: no readable time in the photo
    std::optional<UtcTime> correctedTime;  // the middle of the reading in UTC under the clock model
                                           // (a time without SubSec stands for its whole second)
    int trigger = -1;        // index into FlightReport::triggers, -1 when no trigger matched
    // Another photo within the time resolution that could as well have taken this photo's
    // trigger: the pair is uncertain, listed, and kept out of every pairing and export.
    int uncertainWith = -1;
    // Or a trigger without a photo that the photo fits as well as its own (index into triggers).
    int uncertainTrigger = -1;
    bool uncertain() const { return uncertainWith >= 0 || uncertainTrigger >= 0; }
    int subSecDigits = 0;    // digits of SubSecTimeOriginal, 0 when the photo has none
    std::optional<Micros> zone;            // OffsetTimeOriginal, when the photo has it
    std::optional<double> gpsLat, gpsLng, gpsAlt;  // the photo's own GPS tags, when present
    std::string problem;     // why cameraTime is missing ("no DateTimeOriginal"), UTF-8
};

struct OffsetCandidate {
    Micros offset{};         // photo clock minus UTC at the first trigger
    int pairs = 0;           // pairs that this offset holds
    Micros spread{};         // standard deviation of their residuals
    double driftPpm = 0;
    std::vector<int> triggerOfPhoto{};  // its pairs: per photo the trigger index, or -1
};

struct FlightReport {
    std::vector<TriggerRow> triggers;  // the checked camera's triggers, in log order
    std::vector<PhotoRow> photos;      // in listing order
    std::vector<int> cameras;          // the camera instances that the log holds
    int camera = 0;                    // the instance checked
    std::string photoFolder;           // where the photos were read (native path)
    std::vector<std::string> notFiles;  // names of photos that are no regular file (FIFO, device, ...): not opened
    int untimedTriggers = 0;           // kept lines without a GPS time (no fix yet: week 0)
    int matched = 0;
    Micros offset{};                   // photo clock minus UTC at the first trigger
    bool offsetGiven = false;          // the offset is the user's (CheckOptions::offset)
    Micros tolerance{};                // a pair's residual beyond its reading's span at most this
    Micros interval{};                 // the low percentile of the trigger intervals
    Micros resolution{};               // the coarsest photo time resolution
    bool coarse = false;               // photo times as coarse as the interval: the order decides
    Micros closeGap{};                 // triggers closer than this to the one before are one event
    double driftPpm = 0;               // 0 unless the pairs show a drift beyond its uncertainty
    Micros maxResidual{};
    int uncertain = 0;                 // matched pairs that are uncertain (PhotoRow::uncertain)
    int zoneTagged = 0;                // photos with OffsetTimeOriginal (not used: the offset is found)
    // When photos and triggers are equal in number: the pairs where the order pairing differs.
    std::optional<int> orderDiffers;
    bool ambiguous = false;            // then candidates holds the two, no pairing without a pick
    // The chosen offset, then the best one at least an interval away (when there is one).
    std::vector<OffsetCandidate> candidates;
    std::string verdict;               // UTF-8, ends with the next step
    // Whether a trigger's pair goes into the pairing by time and the exports: matched and
    // certain.
    bool written(const TriggerRow& t) const { return t.photo >= 0 && !photos[static_cast<size_t>(t.photo)].uncertain(); }
    bool allMatched() const {
        return !ambiguous && uncertain == 0 && matched == static_cast<int>(photos.size()) &&
               matched == static_cast<int>(triggers.size());
    }
};

}  // namespace morvane::check
