#pragma once
// The whole of morvane behind main: parse, run, write, and the exit status.
#include <cstdio>

#include "cli/survey_run.h"

namespace morvane::cli {

// The result goes to standard output or --output; status, warnings and errors to err.
// Returns the exit status of cli/exit_status.h.
int runCommandLine(int argc, char** argv, std::FILE* err, const RunPlace& place = {});

}  // namespace morvane::cli
