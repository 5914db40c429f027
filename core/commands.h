#pragma once
// The commands of the main window. Each does its whole job on the shared state, the
// screen and the boxes it is handed, and throws the Failure that the user must see.
#include <cstdint>
#include <string_view>

#include "core/boxes.h"
#include "core/screen.h"
#include "core/survey.h"

namespace morvane {

// The extraction and 加照片 show a progress line after working lines 0, kProgressEvery,
// 2 × kProgressEvery, ...
constexpr int64_t kProgressEvery = 10000;

// "日志文件": the tips, the file dialog, LogFileName and LogDir, the photo census, panels 1-4.
void Button2Click(Survey& survey, Screen& screen, Boxes& boxes);

// "快速读取": the lines of the log that begin with the keyword become the working text;
// panel 0 shows "read/kept".
void BT_FastClick(Survey& survey, Screen& screen, std::string_view keyword);

// "提取POS": every working line reduced to the fields whose flag is 1, each followed by ",".
void Button1Click(Survey& survey, Screen& screen);

// "加照片": the next photo name of LogDir and four spaces before every working line.
void bt_CreatPosClick(Survey& survey, Screen& screen);

// "存盘": the working text to ExeDir + "/P_Morvane.txt", then the confirmation box.
void Button3Click(Survey& survey, Screen& screen, Boxes& boxes);

}  // namespace morvane
