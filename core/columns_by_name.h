#pragma once
// Choosing fields by the column names that the log's FMT line gives, whatever the era of
// the log: the same name stands in a different field from one firmware to the next.
#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "core/flightlog/column_names.h"
#include "core/flightlog/message_format.h"
#include "core/language.h"
#include "core/survey/survey.h"

namespace morvane {

// The position and attitude columns, as the dialog's button picks them.
inline constexpr std::array<std::string_view, 6> kPositionAttitudeColumns{"Lat", "Lng", "Alt", "Roll", "Pitch", "Yaw"};

// The name of field n in the format, empty past its last column.
std::string columnOfField(const MessageFormat& format, int field);

struct ChosenColumn {
    std::string name;    // as asked
    int field = 0;
    std::string column;  // as the format calls it
};

struct ColumnChoice {
    std::vector<ChosenColumn> chosen;   // in the format, at or before lastField
    std::vector<std::string> lacking;   // not in the format
    std::vector<ChosenColumn> beyond;   // in the format, past lastField
};

ColumnChoice chooseColumns(const MessageFormat& format, const std::vector<std::string>& names, int lastField);

// The flags of a choice: 1 for each chosen field, 0 for every other.
FieldFlags flagsOf(const ColumnChoice& choice);

// "Lat,Lng,Alt": the names between commas, spaces around them trimmed; empty items dropped.
std::vector<std::string> splitColumnList(std::string_view list);

// What a choice left alone, for the line under the preview (code page 936; empty when the
// choice took every name).
std::string columnChoiceNote(const ColumnChoice& choice, Language language = shownLanguage());

// The format's columns joined by ", ", for messages that list what a format holds.
std::string columnList(const MessageFormat& format);

}  // namespace morvane
