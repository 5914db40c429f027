// "日志文件": choosing the log, and the census of the photos beside it.
#include "core/survey/log_choice.h"

#include "core/survey/commands.h"
#include "core/paths.h"
#include "core/survey/photo_census.h"
#include "core/platform/native_path.h"
#include "core/texts.h"

namespace morvane {

void chooseLogPaths(Survey& survey, Screen& screen, const std::string& logFileName, const std::string& photoDir) {
    // Cleared here because a caller may skip the census: the previous log's photo name and count
    // would otherwise stay beside the new log. Panels 3 and 4 keep their old text until
    // showPhotoCensus.
    survey.FirstPhotoName.clear();
    survey.PhotoCount = 0;
    survey.LogFileName = logFileName;
    survey.LogDir = photoDir.empty() ? extractFilePath(logFileName) : photoDir;
    // The photo mask is appended to LogDir as it stands: "/a/b" without the slash would list
    // "/a/b*.jpg", not the folder's photos.
    if (!photoDir.empty() && !survey.LogDir.ends_with('/')) survey.LogDir += '/';
    StatusPanels& status = screen.status();
    status.setTextAndWidth(1, pathText(survey.LogDir));
    status.setTextAndWidth(2, pathText(logFileName));
}

void showPhotoCensus(Survey& survey, Screen& screen, const PhotoCensus& census) {
    survey.FirstPhotoName = census.firstPhotoName;
    survey.PhotoCount = census.count;
    StatusPanels& status = screen.status();
    status.setTextAndWidth(3, pathText(survey.FirstPhotoName));
    status.setTextAndWidth(4, texts::photoTotal(survey.PhotoCount));
}

void chooseLog(Survey& survey, Screen& screen, const std::string& logFileName, const std::string& photoDir) {
    // The paths go first: the census lists the LogDir set here, and this step would wipe a census
    // already shown.
    chooseLogPaths(survey, screen, logFileName, photoDir);
    showPhotoCensus(survey, screen, takePhotoCensus(survey.LogDir));
}

void chooseLog(Survey& survey, Screen& screen, Boxes& boxes) {
    boxes.messageBox(texts::tips(), texts::hintCaption(), MB_OK);
    const std::string fileName = boxes.chooseLogFile();
    // No file chosen leaves the survey and the panels as they were.
    if (fileName.empty()) return;
    chooseLog(survey, screen, fileName);
}

}  // namespace morvane
