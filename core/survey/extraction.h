#pragma once
// The reduction of 提取POS for a text that is not the working text: one line for the
// settings dialog's preview, the trigger lines paired by time. Same bytes as the command.
#include <string>
#include <string_view>

#include "core/survey/survey.h"

namespace morvane {

// Every line of text reduced to the fields that flags select, each followed by ",", each
// line by CR LF (the lines split as the working text splits them).
std::string extractFields(std::string_view text, const FieldFlags& flags);

}  // namespace morvane
