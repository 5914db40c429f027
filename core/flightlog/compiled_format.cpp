/*
 * Turns a type's format string into a table of field offsets and kinds, one lookup per character,
 * giving up at the first character that is unknown or whose field would pass the message's length.
 * The result carries two separate verdicts: known says that the length can frame a message,
 * decodable that its fields can be read as well.
 */
#include "core/flightlog/compiled_format.h"

#include <optional>

#include "core/flightlog/message_text.h"

namespace morvane {
namespace {

struct KindOf {
    FieldKind kind;
    uint8_t size;
};

std::optional<KindOf> kindOf(char c) {
    switch (c) {
    case 'b': return KindOf{FieldKind::Int8, 1};
    case 'B': return KindOf{FieldKind::UInt8, 1};
    case 'M': return KindOf{FieldKind::UInt8, 1};
    case 'h': return KindOf{FieldKind::Int16, 2};
    case 'H': return KindOf{FieldKind::UInt16, 2};
    case 'i': return KindOf{FieldKind::Int32, 4};
    case 'I': return KindOf{FieldKind::UInt32, 4};
    case 'q': return KindOf{FieldKind::Int64, 8};
    case 'Q': return KindOf{FieldKind::UInt64, 8};
    case 'c': return KindOf{FieldKind::Hundredths16, 2};
    case 'C': return KindOf{FieldKind::UHundredths16, 2};
    case 'e': return KindOf{FieldKind::Hundredths32, 4};
    case 'E': return KindOf{FieldKind::UHundredths32, 4};
    case 'L': return KindOf{FieldKind::Degrees, 4};
    case 'f': return KindOf{FieldKind::Float32, 4};
    case 'd': return KindOf{FieldKind::Float64, 8};
    case 'g': return KindOf{FieldKind::Float16, 2};
    case 'n': return KindOf{FieldKind::Text4, 4};
    case 'N': return KindOf{FieldKind::Text16, 16};
    case 'Z': return KindOf{FieldKind::Text64, 64};
    case 'a': return KindOf{FieldKind::Int16Array32, 64};
    default: return std::nullopt;
    }
}

}  // namespace

size_t fieldSize(char formatChar) {
    const auto k = kindOf(formatChar);
    return k ? k->size : 0;
}

CompiledFormat compileFormat(uint8_t length, std::string_view name, std::string_view format) {
    CompiledFormat f;
    f.known = length >= 3;
    f.length = length;
    appendText(f.name, name);
    if (!f.known) return f;
    // Fields start after the three header bytes: "BBnNZ" gives offsets 3, 4, 5, 9 and 25 and ends
    // at 89.
    size_t offset = 3;
    for (const char c : format) {
        const auto k = kindOf(c);
        if (!k || offset + k->size > length) {
            // No partial table is left behind; the type stays known, so its length still holds for
            // stepping over its messages.
            f.fields.clear();
            return f;
        }
        f.fields.push_back({static_cast<uint16_t>(offset), k->kind});
        offset += k->size;
    }
    // An empty format gets here too, as do fields that end before length.
    f.decodable = true;
    return f;
}

}  // namespace morvane
