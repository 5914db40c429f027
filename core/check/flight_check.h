#pragma once
// The flight check: photo times against trigger times, the clock offset between them, the
// pairs, and what does not match. Plain reentrant functions: the window runs checkFlight on
// a worker thread, the command line calls it directly.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/check/flight_report.h"
#include "core/check/gps_accuracy.h"
#include "core/check/height_datum.h"
#include "core/survey/survey.h"

namespace morvane::check {

struct CheckOptions {
    std::optional<std::string> photoDir;  // native path; default the log's folder
    std::optional<int> camera;            // default: the instance with the most triggers
    std::optional<Micros> offset;         // the user's pick when the offset is ambiguous
};

// Reports (done, total) while the photos are read; a set cancel flag stops the check,
// which then throws CheckCancelled.
struct CheckProgress {
    std::function<void(int done, int total)> onPhotos;
    const std::atomic<bool>* cancel = nullptr;
};

struct CheckCancelled {};

// Works on survey.ReadLines and survey.LogFormats as the last fast read left them. Throws the
// Failure that the user must see (no log read, no FMT line for the trigger type, ...).
FlightReport checkFlight(const Survey& survey, const CheckOptions& options, const CheckProgress& progress = {});

// The check of triggers from elsewhere (a PPK solution's events): report.triggers and
// report.photoFolder as the caller set them; the photos are read and paired as checkFlight does.
FlightReport checkTriggers(FlightReport report, std::optional<Micros> offset, const CheckProgress& progress = {});

// The pairs again from the photo and trigger times that a report already holds, without
// reading a photo again: with the given offset (a candidate the user looks at or picks).
FlightReport matchFlight(FlightReport read, Micros offset);

// The matched trigger lines in the form of 提取POS then 加照片 (each reduced by the flags,
// its own photo's name and four spaces in front, CR LF), code page 936 bytes; unmatched
// lines are left out (the report lists them).
std::string pairByTime(const Survey& survey, const FlightReport& report);

enum class ExportFormat { Odm, Pix4d, Metashape };
enum class AltitudeColumn { Alt, RelAlt, GpsAlt };

struct ExportOptions {
    ExportFormat format = ExportFormat::Odm;
    AltitudeColumn altitude = AltitudeColumn::Alt;
    bool withAngles = false;
    HeightDatum height = HeightDatum::Msl;  // wanted: Msl or Ellipsoid (RelAlt stays relative to home)
    std::string crs = "EPSG:4326";          // "EPSG:N" or "utm" (the zone of the first matched trigger)
    std::optional<Accuracy> accuracy{};     // the user's, for every photo
    std::shared_ptr<const GpsAccuracyLog> gpsAccuracies{};  // the log's second pass; null: none read
};

// What an export wrote: the file, and for the reports what its columns hold (UTF-8).
struct ExportResult {
    std::string bytes;
    std::string heights;      // heightDatumText of the heights written
    std::string coordinates;  // "EPSG:32647 (WGS 84 / UTM zone 47N), easting and northing"
    std::string accuracies;   // accuracySourceText
    std::vector<std::string> warnings;  // what was asked but could not be written
    HeightDatum datum = HeightDatum::Msl;  // of the heights written
    std::string system = "EPSG:4326";      // the system written
    bool accuracyWritten = false;          // whether any accuracy column was written
};

// The import file of a photogrammetry package from the matched pairs, UTF-8, LF line ends.
// Throws a Failure naming the photos whose names the layout cannot hold, or saying what
// PROJ cannot convert; then nothing is written.
ExportResult exportPositions(const Survey& survey, const FlightReport& report, const ExportOptions& options);
std::string exportPairs(const Survey& survey, const FlightReport& report, const ExportOptions& options);

}  // namespace morvane::check
