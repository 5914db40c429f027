#pragma once
// The format of each line that the fast read kept, found once after the read (by the name
// before its first comma, as FmtCatalogue::ofLine finds it) so that the steps after it (the
// flight check, the pairing by time, the exports) look a line's format up by its type.
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/flightlog/message_format.h"
#include "core/survey/survey.h"

namespace morvane {

// The type of each line of readLines as the working text splits it, kNoFormat where the
// catalogue has no format of the line's name.
std::vector<int16_t> readLineTypes(std::string_view readLines, const FmtCatalogue& formats);

// The format of line index (from 0) of survey.ReadLines, whose text is line; by its name
// when the lines did not come from a fast read (ReadLineTypes does not match them).
const MessageFormat* formatOfReadLine(const Survey& survey, size_t index, std::string_view line);

}  // namespace morvane
