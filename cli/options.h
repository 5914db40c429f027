#pragma once
// The command line of morvane.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "core/survey/survey.h"

namespace morvane::cli {

struct Options {
    std::string log;                  // as given, a native path; empty with --positions and no LOG
    std::string keyword = "CAM";      // code page 936 bytes, converted from what was typed
    std::string typedKeyword = "CAM"; // as typed, UTF-8, for messages
    std::optional<FieldFlags> fields; // nullopt: the flags of P_Morvane.ini
    std::optional<std::string> photoDir;
    bool extract = true;
    bool photos = true;
    std::optional<std::string> output;  // nullopt or "-": standard output
    bool quiet = false;
    std::optional<std::string> columns;   // --columns: the fields by the names of the log's FMT line
    // The flight check (cli/check_run.h).
    bool check = false;                   // --check: the report only
    bool pairByTime = false;              // --pair-by-time
    std::optional<int> camera;            // --camera N
    std::optional<int64_t> offset;        // --offset SECONDS, as microseconds
    std::string format = "pos";           // --format pos|odm|pix4d|metashape
    std::optional<std::string> altitude;  // --altitude alt|relalt|gpsalt
    bool withAngles = false;              // --with-angles
    std::optional<std::string> height;    // --height msl|ellipsoid
    std::optional<std::string> crs;       // --crs EPSG:N|utm, as check::canonicalCrs writes it
    std::optional<std::pair<double, double>> accuracy;  // --accuracy H,V in metres
    std::optional<std::string> positions; // --positions FILE: a PPK solution's events as the triggers
    std::optional<std::string> minQuality;  // --min-quality fix|float|single
    bool strict = false;                  // --strict: a count mismatch or an unmatched pair fails the run
    // Geotagging (cli/geotag_run.h).
    std::optional<std::string> geotagTo;  // --geotag-to DIR: tagged copies of the matched photos
    bool geotagInPlace = false;           // --geotag-in-place: the photos themselves, with a journal
    std::optional<std::string> geotagUndo;  // --geotag-undo FOLDER: the journal's photos restored
    bool overwriteGps = false;            // --overwrite-gps
    bool force = false;                   // --force: replace copies already in DIR
    bool dryRun = false;                  // --dry-run: list, write nothing
    bool convert = false;        // --convert: the log's lines, nothing else
    bool surveyOption = false;   // a keyword, field, photo or extraction option was given
};

struct ShowHelp {};
struct ShowVersion {};
struct UsageError {
    std::string message;  // one line, without the program name
};

using ParsedCommandLine = std::variant<Options, ShowHelp, ShowVersion, UsageError>;

// GNU rules: options and operands in any order, "--" ends the options, short options may be
// combined ("-qf 4"), long ones may be cut to an unambiguous prefix and take "=VALUE".
ParsedCommandLine parseCommandLine(int argc, char* const* argv);

// Whether the run takes its fields from P_Morvane.ini: only then is the file loaded.
bool needsSettings(const Options& options);

std::string usageText();

// "-3.25", "+28800", "0.5": decimal seconds as microseconds; nullopt when malformed.
std::optional<int64_t> parseSecondsUs(std::string_view text);

// The usage error of a combination of the check's options, or nullopt when they fit.
std::optional<std::string> checkOptionsError(const Options& options);

// The usage error of the geotagging's options (cli/geotag_options.cpp), or nullopt when they
// fit or none is given.
std::optional<std::string> geotagOptionsError(const Options& options);
extern const char* const kVersion;

}  // namespace morvane::cli
