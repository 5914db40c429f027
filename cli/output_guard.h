#pragma once
// The output of a run against its inputs, before anything is read or written: -o (or
// standard output) may not be the log, a photo of the photo folder, the settings file or
// the program itself.
#include <optional>
#include <string>

#include "cli/options.h"
#include "cli/survey_run.h"

namespace morvane::cli {

// The error line (UTF-8, without "morvane: ") naming the output and the input it would
// overwrite, or nullopt when the output is none of them.
std::optional<std::string> outputOverInput(const Options& options, const RunPlace& place);

}  // namespace morvane::cli
