#pragma once
// The survey's steps, one per command of the main window (whose handlers, in ui/, keep
// the window's names and call these). Each does its whole job on the shared state, the
// screen and the boxes it is handed, and throws the Failure that the user must see.
#include <cstdint>
#include <string_view>

#include "core/boxes.h"
#include "core/screen.h"
#include "core/survey/survey.h"

namespace morvane {

// The extraction and 加照片 show a progress line after working lines 0, kProgressEvery,
// 2 × kProgressEvery, ...
constexpr int64_t kProgressEvery = 10000;

// "日志文件": the tips, the file dialog, LogFileName and LogDir, the photo census, panels 1-4.
void chooseLog(Survey& survey, Screen& screen, Boxes& boxes);

// "快速读取": the lines of the log that begin with the keyword become the working text;
// panel 0 shows "read/kept".
void fastRead(Survey& survey, Screen& screen, std::string_view keyword);

// "提取POS": every working line reduced to the fields whose flag is 1, each followed by ",".
void extractPos(Survey& survey, Screen& screen);

// "加照片": the next photo name of LogDir and four spaces before every working line.
void addPhotoNames(Survey& survey, Screen& screen);

// "存盘": the working text to ExeDir + "/P_Morvane.txt", then the confirmation box.
void saveResult(Survey& survey, Screen& screen, Boxes& boxes);

}  // namespace morvane
