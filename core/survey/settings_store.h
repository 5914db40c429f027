#pragma once
// The twenty field flags in "P_Morvane.ini" beside the program, section
// "Morvane_Setup_Value", keys "CamSetV_1" to "CamSetV_20".
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/survey/survey.h"

namespace morvane {

// The number rules of a stored value; nullopt when the text is not a number.
std::optional<int32_t> parseStoredNumber(std::string_view text);

// Loads all twenty flags, writing the default back for each entry that is missing,
// unreadable or -1, all in one replace of the file. When that write fails, the file stays as
// it was, the flags after the first repaired one are 0 (as if the load had stopped at its
// write), and EIniFileException is thrown.
void LoadCamSetV(Survey& survey);

// Sets flag n, then writes it; throws EIniFileException if the write fails (the flag keeps
// its new value).
void SaveCamSetV(Survey& survey, int n, int32_t value);

}  // namespace morvane
