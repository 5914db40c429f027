#pragma once
// Geotagging on the command line: --geotag-to DIR writes tagged copies of the matched photos,
// --geotag-in-place tags the photos themselves (with a journal), --geotag-undo restores them.
#include <cstdio>
#include <optional>
#include <string>

#include "cli/options.h"
#include "cli/survey_run.h"
#include "cli/terminal_screen.h"

namespace morvane::cli {

// The check, then the copies (or, with --dry-run, the list of what would be written). Returns
// 0 when every matched photo was written, 1 when any was not, the offset is ambiguous, or
// --strict found unmatched photos or triggers (then nothing is written).
int runGeotag(const Options& options, TerminalScreen& screen, std::FILE* err, const RunPlace& place);

// --geotag-undo FOLDER: 0 when every photo of the journal was restored (the journal is then
// gone), 1 when any was left alone; throws the Failure of a missing or damaged journal.
int runGeotagUndo(const Options& options, std::FILE* err);

}  // namespace morvane::cli
