#pragma once
// The command line of morvane.
#include <optional>
#include <string>
#include <variant>

#include "core/survey.h"

namespace morvane::cli {

struct Options {
    std::string log;                  // as given, a native (UTF-8) path
    std::string keyword = "CAM";      // as given, UTF-8
    std::optional<FieldFlags> fields; // nullopt: the flags of P_Morvane.ini
    std::optional<std::string> photoDir;
    bool extract = true;
    bool photos = true;
    std::optional<std::string> output;  // nullopt: standard output
    bool quiet = false;                 // no status lines, no warnings
    std::optional<std::string> columns; // --columns: the fields by the names of the log's FMT line
    bool strict = false;                // a count mismatch before the photo names is an error
};

struct ShowHelp {};
struct ShowVersion {};
struct UsageError {
    std::string message;  // one line, without the program name
};

using ParsedCommandLine = std::variant<Options, ShowHelp, ShowVersion, UsageError>;

ParsedCommandLine parseCommandLine(int argc, const char* const* argv);

extern const char* const kUsage;
extern const char* const kVersion;

}  // namespace morvane::cli
