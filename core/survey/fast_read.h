#pragma once
// "快速读取" with the opening of the log handed in: fastRead (core/survey/commands.h) opens the
// file itself; a test hands in a log whose read fails part way.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/boxes.h"
#include "core/platform/input_file.h"
#include "core/screen.h"
#include "core/survey/survey.h"

namespace morvane {

// Opens the log by name or throws the EInOutError of the failure.
using LogOpener = std::function<std::unique_ptr<ByteSource>(const std::string& logFileName)>;

void fastRead(Survey& survey, Screen& screen, std::string_view keyword, const LogOpener& open);

// After the fast read: what it skipped of a damaged binary log, in one "提示" box; no box
// when nothing was skipped.
void tellReadDamage(const Survey& survey, Boxes& boxes);

}  // namespace morvane
