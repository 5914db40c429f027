#pragma once
// Start-up's choice of the folder for P_Morvane.ini and P_Morvane.txt: beside the program,
// or the user's configuration folder when the program's folder can take no file.
#include <optional>
#include <string>

#include "core/platform/settings_folder.h"
#include "core/survey/survey.h"

namespace morvane {

// Sets survey.FilesDir from survey.ExeDir. Returns the note for a "提示" box naming the
// user's folder the first time the files go there (no settings file there yet); later
// starts get none.
std::optional<std::string> chooseSurveyFilesFolder(Survey& survey, const std::string& configHome = userConfigHome());

}  // namespace morvane
