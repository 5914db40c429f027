#pragma once
// The count check in front of "加照片": the pairing gives the n-th photo to the n-th line and
// never compares the two counts, so one missed trigger shifts every later photo.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/language.h"
#include "core/survey/survey.h"

namespace morvane {

struct PairingCount {
    int64_t lines = 0;       // the working text's lines, by its split rule
    int64_t photos = 0;      // the entries that "加照片" would take now (folders passed over)
    std::string lastPhoto;   // the last of them, empty when none
};

int64_t countLines(std::string_view text);

// The count that "加照片" would meet on this text with survey.LogDir as it stands.
PairingCount countForPairing(const Survey& survey, std::string_view text);

// Both numbers and what the pairing will make of them (code page 936); nullopt when they agree.
std::optional<std::string> countMismatchText(const PairingCount& count, Language language = shownLanguage());

// The question after that text in the window: go on or stop.
std::string countQuestionText(const std::string& mismatch, Language language = shownLanguage());

}  // namespace morvane
