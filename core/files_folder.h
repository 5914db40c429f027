#pragma once
// Start-up's choice of the folder for P_Morvane.ini and P_Morvane.txt: beside the program,
// or the user's configuration folder when the program's folder can take no file.
#include <string>

#include "core/boxes.h"
#include "core/platform/settings_folder.h"
#include "core/survey.h"

namespace morvane {

// Sets survey.FilesDir from survey.ExeDir. The first time the files go to the user's folder
// (no settings file there yet), a "提示" box names that folder; later starts say nothing.
void chooseSurveyFilesFolder(Survey& survey, Boxes& boxes, const std::string& configHome = userConfigHome());

}  // namespace morvane
