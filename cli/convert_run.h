#pragma once
// --convert: every line of the log as the fast read sees it, each followed by CR LF, with
// no keyword, extraction or photos. A binary log comes out as its text log.
#include <cstdio>
#include <string>

#include "cli/options.h"

namespace morvane::cli {

// The converted bytes; throws the Failure of the open or the read. The settings file is
// never touched. Prints "read/kept" unless quiet, and the damage skipped, on err.
std::string runConvert(const Options& options, std::FILE* err);

}  // namespace morvane::cli
