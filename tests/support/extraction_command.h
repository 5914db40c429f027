#pragma once
// 提取POS itself, the core command on a screen in memory, run on one line.
#include <string>

#include "core/survey/commands.h"
#include "core/screen.h"
#include "core/survey/survey.h"

namespace morvane::testing {

// The working text that 提取POS leaves of the line (given without its CR LF) and the flags.
inline std::string extractionOfLine(const std::string& line, const FieldFlags& flags) {
    Survey survey;
    survey.CamSetV = flags;
    MemoryScreen screen;
    screen.memo().setText(line + "\r\n");
    extractPos(survey, screen);
    return screen.memo().text();
}

}  // namespace morvane::testing
