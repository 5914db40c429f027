#pragma once
// Choosing the log by its path: the step that "日志文件" takes after its dialog and that the
// command line takes directly.
#include <string>

#include "core/screen.h"
#include "core/survey/photo_census.h"
#include "core/survey/survey.h"

namespace morvane {

// LogFileName becomes the native path, LogDir its folder (or photoDir, with its trailing
// "/", when one is given), then the photo census of LogDir; panels 1 to 4 show folder,
// file, first photo and count in their code page form.
void chooseLog(Survey& survey, Screen& screen, const std::string& logFileName, const std::string& photoDir = {});

// The same in two steps, for a caller that takes the census elsewhere (beside the read) or
// not at all: the log and its folder with panels 1 and 2, no census yet (none counted)...
void chooseLogPaths(Survey& survey, Screen& screen, const std::string& logFileName, const std::string& photoDir = {});
// ...then the census of LogDir taken, in FirstPhotoName, PhotoCount and panels 3 and 4.
void showPhotoCensus(Survey& survey, Screen& screen, const PhotoCensus& census);

}  // namespace morvane
