#pragma once
// How far each photo's position can be trusted: a horizontal and a vertical accuracy in
// metres, given by the user for every photo, or what the log's GPS accuracy messages (GPA:
// HAcc and VAcc) said nearest to each trigger. The fast read keeps only the trigger lines,
// so the GPA messages take a second pass over the log.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/check/flight_report.h"
#include "core/platform/input_file.h"
#include "core/survey/survey.h"

namespace morvane::check {

struct Accuracy {
    double horizontal = 0;  // metres
    double vertical = 0;
};

// The GPA messages of the first GPS instance (I = 0 where the format has I; GPA, never GPA2)
// whose HAcc and VAcc are both above zero (a receiver that knows none logs 0).
struct GpsAccuracyLog {
    struct Sample {
        int64_t timeUs = 0;
        Accuracy accuracy;
    };
    struct TimedSample {
        UtcTime utc{};
        Accuracy accuracy;
    };
    std::vector<Sample> byTimeUs;   // ascending TimeUS
    std::vector<TimedSample> byUtc; // those that a GPS message of the same TimeUS gives a GPS time, ascending
    bool empty() const { return byTimeUs.empty(); }
};

// withGpsTimes: the GPS messages are read too, for the GPS times of byUtc (GPS lines are as
// many as GPA lines: keeping them doubles the read's cost). onProgress runs as the read's
// progress does (every kReadProgressEvery lines); it may throw to stop the read.
GpsAccuracyLog readGpsAccuracies(ByteSource& log, bool withGpsTimes = true,
                                 const std::function<void(int64_t)>& onProgress = {});
// Opens the log by its native path; throws the EInOutError of a log that cannot be read.
GpsAccuracyLog readGpsAccuracies(const std::string& logFileName, bool withGpsTimes = true,
                                 const std::function<void(int64_t)>& onProgress = {});

// Whether some kept trigger line has no TimeUS, so that its accuracy is found by GPS time.
bool needsGpsTimes(const Survey& survey);

// A GPA message further from the trigger than this says nothing about it.
constexpr Micros kAccuracyReach{2'000'000};

enum class AccuracySource { None, Given, Log, Events };  // Events: a PPK solution's deviations

struct TriggerAccuracies {
    AccuracySource source = AccuracySource::None;
    std::vector<std::optional<Accuracy>> byTrigger;  // parallel to FlightReport::triggers
    int matched = 0;      // triggers with a photo
    int matchedWith = 0;  // of those, the ones with an accuracy
    size_t logSamples = 0;  // GPA samples that the log held
    Accuracy given;         // the user's, when the source is Given
};

// The accuracy for each trigger: given, when the user gave one, for all of them; else the
// GPA sample of log nearest to the trigger by TimeUS, or by GPS time where the trigger line
// has no TimeUS, within kAccuracyReach; none otherwise.
TriggerAccuracies accuracyForTriggers(const Survey& survey, const FlightReport& report, const std::optional<Accuracy>& given,
                                      const GpsAccuracyLog& log);
// The same, with the second pass over survey.LogFileName made here when nothing is given.
TriggerAccuracies accuracyForTriggers(const Survey& survey, const FlightReport& report, const std::optional<Accuracy>& given);

// Where the accuracies came from, for the reports: "given: 0.05 m horizontal, 0.1 m
// vertical", "the log's GPA messages (HAcc, VAcc): 5 of 5 photos", "none (the log has no
// GPA accuracies)".
std::string accuracySourceText(const TriggerAccuracies& accuracies);

// A length in metres as written into the exports: the shortest text that reads back the same.
std::string metresText(double metres);

}  // namespace morvane::check
