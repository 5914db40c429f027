#pragma once
// A binary message type compiled once from its FMT: the offset and kind of each field, so
// that a message is decoded by walking a small table, with no format string parsed per
// message.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace morvane {

enum class FieldKind : uint8_t {
    Int8, UInt8, Int16, UInt16, Int32, UInt32, Int64, UInt64,
    Hundredths16, UHundredths16, Hundredths32, UHundredths32,  // c C e E
    Degrees,                                                     // L
    Float32, Float64, Float16,                                   // f d g
    Text4, Text16, Text64,                                       // n N Z
    Int16Array32,                                                // a
};

struct CompiledField {
    uint16_t offset;  // from the message's first byte, header included
    FieldKind kind;
};

struct CompiledFormat {
    bool known = false;       // a type defined by an FMT already read
    bool decodable = false;   // every format character known and the fields fit in length
    uint8_t length = 0;       // the whole message, header included (at least 3 when known)
    std::string name;         // the name as its text form writes it
    std::vector<CompiledField> fields;
};

// The size of a format character's field, 0 for a character outside the table.
size_t fieldSize(char formatChar);

// Compiles a type's definition; name is the FMT's raw char[4] bytes (up to the first NUL).
CompiledFormat compileFormat(uint8_t length, std::string_view name, std::string_view format);

}  // namespace morvane
