#pragma once
// The command line's own failures, beside the core's Failure: the text for standard error
// (UTF-8, without "morvane: ", the file it concerns named as the user gave it) and the exit
// status the run ends with. A usage error found only once the log is read (a column name
// that the log lacks) ends the run as a usage error does.
#include <stdexcept>
#include <string>

#include "cli/exit_status.h"

namespace morvane::cli {

class CliFailure : public std::runtime_error {
public:
    // The run stops: exit status kFailed.
    static CliFailure stop(const std::string& text) { return CliFailure(kFailed, text); }
    // A usage error: exit status kUsageError, and the hint to the help.
    static CliFailure usage(const std::string& text) { return CliFailure(kUsageError, text); }

    int status() const { return status_; }
    bool isUsage() const { return status_ == kUsageError; }

private:
    CliFailure(int status, const std::string& text) : std::runtime_error(text), status_(status) {}
    int status_;
};

}  // namespace morvane::cli
