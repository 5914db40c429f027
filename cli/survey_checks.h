#pragma once
// What the command line adds around the survey's commands: --columns (fields by the names
// of the log's FMT line), the warning when the fields leave out Lat or Lng, and the count
// check before the photo names (--strict makes it an error).
#include <cstdio>
#include <string>
#include <string_view>

#include "core/survey/survey.h"

namespace morvane::cli {

// After the fast read: the flags from the column names in list, by the log's format for the
// keyword (code page 936). Throws a usage CliFailure for a name that the format lacks or a
// column past field 20, a CliFailure that stops the run when the log has no FMT line for
// the keyword.
void chooseColumnsByName(std::string_view list, Survey& survey, std::string_view keyword);

// After the extraction: the note on a missing Lat or Lng, as a warning on err.
void warnMissingPosition(const Survey& survey, std::string_view keyword, std::FILE* err);

// Before the photo names: the counts' warning on err; with strict, a CliFailure that stops the run.
void checkPairingCount(const Survey& survey, std::string_view workingText, bool strict, std::FILE* err);

}  // namespace morvane::cli
