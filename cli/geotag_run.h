#pragma once
// Geotagging on the command line: --geotag-to DIR writes tagged copies of the matched photos,
// --geotag-in-place tags the photos themselves (with a journal), --geotag-undo restores them.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "cli/options.h"
#include "cli/survey_run.h"
#include "cli/terminal_screen.h"
#include "core/geotag/matched_positions.h"

namespace morvane::cli {

// The check, then the copies (or, with --dry-run, the list of what would be written). Returns
// 0 when every matched photo was written, 1 when any was not, the offset is ambiguous, or
// --strict found unmatched photos or triggers (then nothing is written).
int runGeotag(const Options& options, TerminalScreen& screen, std::FILE* err, const RunPlace& place);

// The copies or the tagging in place of photos (from the log's trigger lines or a PPK
// solution's events), or with --dry-run their list; inputs are the files the run read, which
// the copies may not replace. 0 when every photo was written, 1 when any was not.
int writeGeotags(const Options& options, TerminalScreen& screen, std::FILE* err, const std::vector<geotag::PhotoPosition>& photos,
                 const std::string& photoFolder, const std::vector<std::string>& inputs);

// --geotag-undo FOLDER: 0 when every photo of the journal was restored (the journal is then
// gone), 1 when any was left alone; throws the Failure of a missing or damaged journal.
int runGeotagUndo(const Options& options, std::FILE* err);

}  // namespace morvane::cli
