#pragma once
// What "提取POS" would make of one line with the flags as they stand: the settings dialog
// shows it under its sample picture, value by value, each under its column's name.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/flightlog/message_format.h"
#include "core/survey/survey.h"

namespace morvane {

// The dialog's own sample camera line (a 2016-era CAM line), for a working text that holds
// no line with the keyword.
inline constexpr std::string_view kSampleCamLine =
    "CAM, 377205886, 282674400, 1946, 30.3484544, 100.004582, 572.21, 200.76, 571.64, -3.80, 3.80, 272.36";

// The first line of text that begins with keyword, byte for byte, as the working text's
// split rule cuts lines; nullopt when none does (and for an empty keyword, as the fast
// read keeps no line then).
std::optional<std::string_view> firstLineWithKeyword(std::string_view text, std::string_view keyword);

struct PreviewValue {
    int field = 0;
    std::string name;  // the column's name from the log's format, empty when unknown
    std::string text;  // the value and its comma, exactly as the extraction writes it
};

struct PosPreview {
    bool fromSample = false;  // no line with the keyword: the sample line stands in
    std::string line;         // the line that the preview is made of
    std::string output;       // the extraction of that line, without its CR LF
    std::vector<PreviewValue> values;  // the selected non-empty fields; their texts make output
};

// line: the line to preview (nullopt for the sample); format: the keyword's format from the
// log, or nullptr.
PosPreview makePosPreview(std::optional<std::string_view> line, const FieldFlags& flags, const MessageFormat* format);

}  // namespace morvane
