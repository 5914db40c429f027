#pragma once
// Which of a log's formats a kept line stands under, where a keyword's format changes in the
// middle of the log (a type redefined, or another type of the same name): the one in force
// where the line stands, never the latest for every line.
#include <optional>
#include <string>
#include <string_view>

#include "core/survey/survey.h"

namespace morvane {

// The format in force at the first kept line (of survey.ReadLines) whose name is keyword's;
// the latest of the name when no kept line has it.
const MessageFormat* formatOfFirstLine(const Survey& survey, std::string_view keyword);

// Why one field list cannot serve the keyword's lines (UTF-8), or nullopt: its kept lines
// stand under formats with different columns. Names both formats and the lines (1-based
// among the kept lines) where each holds.
std::optional<std::string> formatChangeText(const Survey& survey, std::string_view keyword);

}  // namespace morvane
