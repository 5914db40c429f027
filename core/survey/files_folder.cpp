/*
 * Records the chosen folder in the survey, where an empty FilesDir stands for the program's own
 * folder, and words the first-use note.
 */
#include "core/survey/files_folder.h"

#include "core/texts.h"

namespace morvane {

std::optional<std::string> chooseSurveyFilesFolder(Survey& survey, const std::string& configHome) {
    const FilesFolder files = chooseFilesFolder(survey.ExeDir, configHome);
    survey.FilesDir = files.besideProgram ? std::string() : files.dir;
    if (!files.firstUse) return std::nullopt;
    return texts::filesFolderNote(files.dir);
}

}  // namespace morvane
