#pragma once
// The question before "加照片" when the lines and the photos differ in number: go on, or
// stop and leave the text as it is.
#include <string_view>

#include "core/survey/survey.h"

namespace morvane::ui {

// True when the counts agree or the user chooses to go on.
bool confirmPairingCount(const Survey& survey, std::string_view workingText);

// The "提示" box with the two answers "继续" and "停止" (the default, and what closing it
// means); true for "继续". text is code page 936.
bool askToGoOn(const std::string& text);

}  // namespace morvane::ui
