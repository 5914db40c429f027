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
    bool quiet = false;
    bool convert = false;        // --convert: the log's lines, nothing else
    bool surveyOption = false;   // a keyword, field, photo or extraction option was given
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
