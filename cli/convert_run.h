#pragma once
// --convert: every line of the log as the fast read sees it, each followed by CR LF, with
// no keyword, extraction or photos. A binary log comes out as its text log.
#include <cstdio>

#include "cli/options.h"

namespace morvane::cli {

// Writes the converted bytes to the output as they are read, so that memory stays the same
// whatever the log's size; returns the exit status. Throws the Failure of the open or the
// read (a file given with -o is then as it was; on standard output, a FIFO or a device what
// was written stays). The settings file is never touched. Prints "read/kept" unless quiet,
// the damage skipped, and a failure of the output, on err.
int runConvert(const Options& options, std::FILE* err);

}  // namespace morvane::cli
