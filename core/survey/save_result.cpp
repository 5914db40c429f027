// "存盘": the working text to the output file beside the program.
#include "core/survey/commands.h"
#include "core/paths.h"
#include "core/platform/file_writer.h"
#include "core/platform/native_path.h"
#include "core/texts.h"

namespace morvane {

void saveResult(Survey& survey, Screen& screen, Boxes& boxes) {
    const std::string path = outputFilePath(survey.filesDir());
    saveFile(path, screen.memo().text());
    boxes.messageBox(texts::savedPrefix() + pathText(path), texts::hintCaption(), MB_OK);
}

}  // namespace morvane
