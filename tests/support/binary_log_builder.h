#pragma once
// Binary flight logs built byte by byte for the reader's tests: FMT messages with their
// length given (so a test can lie about it), messages from packed fields, raw bytes.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace morvane::testing {

template <class T>
std::string le(T v) {
    std::string s(sizeof v, '\0');
    std::memcpy(s.data(), &v, sizeof v);
    return s;
}

// A char[width] field: the text, NUL-padded or cut to the width.
inline std::string chars(std::string_view text, size_t width) {
    std::string s(text.substr(0, width));
    s.resize(width, '\0');
    return s;
}

class BinaryLogBuilder {
public:
    // Starts with the FMT of FMT, as every log must.
    BinaryLogBuilder() { fmt(128, 89, "FMT", "BBnNZ", "Type,Length,Name,Format,Columns"); }

    BinaryLogBuilder& fmt(uint8_t type, uint8_t length, std::string_view name, std::string_view format,
                          std::string_view columns) {
        return msg(128, std::string{static_cast<char>(type), static_cast<char>(length)} + chars(name, 4) +
                            chars(format, 16) + chars(columns, 64));
    }
    BinaryLogBuilder& msg(uint8_t type, std::string_view fields) {
        bytes += "\xA3\x95";
        bytes += static_cast<char>(type);
        bytes += fields;
        return *this;
    }
    BinaryLogBuilder& raw(std::string_view b) {
        bytes += b;
        return *this;
    }

    std::string bytes;
};

// The text form of the FMT of FMT, the first line of every binary log.
inline const std::string kFmtOfFmtLine = "FMT, 128, 89, FMT, BBnNZ, Type,Length,Name,Format,Columns\r\n";

}  // namespace morvane::testing
