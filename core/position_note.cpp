/*
 * Looks up Lat and Lng in the log's format and words one note for whichever the flags leave out;
 * the class remembers the log, so that the note is not repeated.
 */
#include "core/position_note.h"

#include <array>
#include <string_view>
#include <vector>

#include "core/columns_by_name.h"
#include "core/texts.h"

namespace morvane {

std::optional<std::string> missingPositionNote(const MessageFormat* format, const FieldFlags& flags, Language language) {
    if (!format) return std::nullopt;
    std::vector<texts::MissingColumn> missing;
    for (const std::string_view name : std::array<std::string_view, 2>{"Lat", "Lng"}) {
        const int field = fieldOfColumn(*format, name);
        // Field 0 or one past kCount counts as missing before its flag is read.
        if (field != 0 && field <= FieldFlags::kCount && flags.selects(field)) continue;
        missing.push_back({name, field});
    }
    if (missing.empty()) return std::nullopt;
    return texts::positionNote(missing, language);
}

std::optional<std::string> PositionNoteOnce::take(const Survey& survey, std::string_view keyword) {
    if (said_ && log_ == survey.LogFileName) return std::nullopt;
    auto note = missingPositionNote(survey.LogFormats.ofLine(keyword), survey.CamSetV);
    // Only a note that was given is remembered: after nullopt, changed flags can still bring one
    // for the same log.
    if (note) {
        said_ = true;
        log_ = survey.LogFileName;
    }
    return note;
}

}  // namespace morvane
