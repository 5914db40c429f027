// "日志文件": choosing the log, and the census of the photos beside it.
#include "core/commands.h"
#include "core/paths.h"
#include "core/photo_census.h"
#include "core/texts.h"

namespace morvane {

void Button2Click(Survey& survey, Screen& screen, Boxes& boxes) {
    boxes.messageBox(texts::tips(), texts::hintCaption(), MB_OK);
    const std::string fileName = boxes.chooseLogFile();
    // An empty name returns before any survey field or status panel is touched, so the previous
    // log and its census stay.
    if (fileName.empty()) return;
    survey.FirstPhotoName.clear();
    survey.PhotoCount = 0;
    survey.LogFileName = fileName;
    survey.LogDir = extractFilePath(fileName);
    StatusPanels& status = screen.status();
    status.setTextAndWidth(1, survey.LogDir);
    status.setTextAndWidth(2, fileName);
    // Needs LogDir from the new file name, so it comes after that assignment; the name and count
    // cleared above are then filled from its result.
    const PhotoCensus census = takePhotoCensus(survey.LogDir);
    survey.FirstPhotoName = census.firstPhotoName;
    survey.PhotoCount = census.count;
    status.setTextAndWidth(3, survey.FirstPhotoName);
    status.setTextAndWidth(4, texts::photoTotal(survey.PhotoCount));
}

}  // namespace morvane
