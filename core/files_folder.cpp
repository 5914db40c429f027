/*
 * Records the settings folder choice in the survey, then shows the first-use note.
 */
#include "core/files_folder.h"

#include "core/texts.h"

namespace morvane {

void chooseSurveyFilesFolder(Survey& survey, Boxes& boxes, const std::string& configHome) {
    const FilesFolder files = chooseFilesFolder(survey.ExeDir, configHome);
    // An empty FilesDir stands for the program's own folder; a path is stored only otherwise.
    survey.FilesDir = files.besideProgram ? std::string() : files.dir;
    if (files.firstUse) boxes.messageBox(texts::filesFolderNote(files.dir), texts::hintCaption(), MB_OK);
}

}  // namespace morvane
