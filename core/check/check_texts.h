#pragma once
// The flight check's texts for people, each in Chinese and in English, in one table: the
// window shows its language (its next steps name the window's buttons), the command line the
// English (its next steps name the options). UTF-8; "%1" ... "%9" stand for the values given.
#include <initializer_list>
#include <string>

#include "core/failures.h"
#include "core/language.h"

namespace morvane::check {

enum class Text {
    Photos, PhotosUntimed, NotFiles, Triggers, TriggersUntimed, Cameras, Matched, MatchedUncertain,
    Offset, OffsetGiven, OffsetAmbiguous, Candidate, Drift, DriftNone, TimesFine, TimesCoarse, ZoneNotUsed,
    LargestResidual, CloseTriggers, CloseTrigger, UncertainPairs, UncertainPhotos, UncertainTriggers,
    LonePhotos, LonePhotosOf, LonePhotoTimed, LonePhotoUntimed, BeforeFirst, AfterLast, Between, LoneTriggers,
    LoneTriggersOf, LoneTrigger, LineKept, NextBest, ChosenByPairs, ChosenBySpread, OrderSame, OrderDiffers,
    Verdict, NoPhotos, NoTriggers, NoPhotoTimes, Ambiguous, AllMatched, LeftoverTriggers, Unmatched,
    UnmatchedUncertain, OrderWrong, NextStepPair, ChooseOffset,
    // Failures.
    NoTriggerLines, NoFmtFor, NoTimeColumns, NoSuchCamera, NoCameraAtAll, OneCamera, AmbiguousPairing,
    AmbiguousExport, NoFmtForLine, NoColumn, NoValue, NamesRefused,
    // Failures of the exports' positions (PROJ), the geotagging and the PPK events.
    ProjNotLoaded, ProjFunctionMissing, ProjCannotStart, ProjUnknownSystem, NotGeographicNorProjected, ProjNoWay, ProjNoHeights, NoEgm96Grid,
    UnknownSystem, OutsideArea, ProjCannotTransform, UtmUndefined, NoReadableValue, AmbiguousGeotag, NoQualityEvents,
    // The clock offset as zone and rest (the window's).
    ZoneOnTime, ZoneSlow, ZoneFast,
    // PPK event files that cannot be read: the file, then what is wrong with it or its line.
    NotAnEventFile, EventFileLine, HeaderAfterEvents, TokyoDatum, EcefPositions, EnuBaselines, NoColumnHeader,
    NoPositionColumns, NoQColumn, NoEvents, TooFewFields, NoDateTime, NoGpsWeek, NoReadableAngle, NoReadableDms,
    OutOfRange, NoReadableHeight, BadQ, Latitude, Longitude,
};

// Who reads a text: the English next steps name the command line's options or the window's
// buttons.
enum class Reader { CommandLine, Window };

// The text in the language, its "%n" replaced by the n-th value.
std::string say(Text text, Language language, std::initializer_list<std::string> values = {},
                Reader reader = Reader::CommandLine);

// A failure of the check in both languages: its message (what the window's error box
// shows) is in the shown language, in code page 936; english() is what the command line
// prints (UTF-8).
class CheckFailure : public Failure {
public:
    CheckFailure(Text text, std::initializer_list<std::string> values);
    // When a value differs by language.
    CheckFailure(Text text, std::initializer_list<std::string> chinese, std::initializer_list<std::string> english);
    const std::string& english() const noexcept { return english_; }

private:
    std::string english_;
};

}  // namespace morvane::check
