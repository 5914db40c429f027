#pragma once
// Choosing the log by its path: the step that "日志文件" takes after its dialog and that the
// command line takes directly.
#include <string>

#include "core/screen.h"
#include "core/survey/survey.h"

namespace morvane {

// LogFileName becomes the native path, LogDir its folder (or photoDir, with its trailing
// "/", when one is given), then the photo census of LogDir; panels 1 to 4 show folder,
// file, first photo and count in their code page form.
void chooseLog(Survey& survey, Screen& screen, const std::string& logFileName, const std::string& photoDir = {});

}  // namespace morvane
