#pragma once
// The note after "提取POS" when the log's format is known and the flags leave out Lat or
// Lng: the defaults select Lng but not Lat on every CAM line written since 2016.
#include <optional>
#include <string>
#include <string_view>

#include "core/flightlog/message_format.h"
#include "core/language.h"
#include "core/survey/survey.h"

namespace morvane {

// Code page 936; nullopt when format is nullptr or both Lat and Lng are selected.
std::optional<std::string> missingPositionNote(const MessageFormat* format, const FieldFlags& flags,
                                               Language language = shownLanguage());

// The window says it once per chosen log.
class PositionNoteOnce {
public:
    // The note for this survey and keyword, unless it was said already for this log.
    std::optional<std::string> take(const Survey& survey, std::string_view keyword);

private:
    bool said_ = false;
    std::string log_;  // the LogFileName it was said for
};

}  // namespace morvane
