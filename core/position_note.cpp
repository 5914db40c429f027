#include "core/position_note.h"

#include <array>
#include <string_view>

#include "core/columns_by_name.h"
#include "core/platform/codec.h"

namespace morvane {

std::optional<std::string> missingPositionNote(const MessageFormat* format, const FieldFlags& flags) {
    if (!format) return std::nullopt;
    std::string missing;
    for (const std::string_view name : std::array<std::string_view, 2>{"Lat", "Lng"}) {
        const int field = fieldOfColumn(*format, name);
        if (field != 0 && field <= FieldFlags::kCount && flags.selects(field)) continue;
        if (!missing.empty()) missing += "、";
        missing += name;
        missing += field == 0 ? std::string("（格式中没有）") : "（字段 " + std::to_string(field) + "）";
    }
    if (missing.empty()) return std::nullopt;
    return utf8ToCp936("所选字段不含位置列 " + missing + "：结果中没有这一列的值。可在参数设置中勾选。");
}

std::optional<std::string> PositionNoteOnce::take(const Survey& survey, std::string_view keyword) {
    if (said_ && log_ == survey.LogFileName) return std::nullopt;
    auto note = missingPositionNote(survey.LogFormats.ofLine(keyword), survey.CamSetV);
    if (note) {
        said_ = true;
        log_ = survey.LogFileName;
    }
    return note;
}

}  // namespace morvane
