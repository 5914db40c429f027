#pragma once
// The text form of a binary message, the line that a binary log holds in place of a text
// log's line: the name, then ", " and each field's value, then CR LF. How each format
// character is written is fixed in the project's format notes; the window, the command line
// and the conversion all use these functions.
#include <cstdint>
#include <string>
#include <string_view>

#include "core/flightlog/compiled_format.h"

namespace morvane {

// A char[n] field: the bytes up to the first NUL, CR and LF as spaces.
void appendText(std::string& out, std::string_view raw);
// value / 100 with exactly two decimals.
void appendHundredths(std::string& out, int64_t value);
// value / 10^7, up to seven decimals with trailing zeros (and a bare point) dropped.
void appendDegrees(std::string& out, int32_t value);
// The shortest text that reads back as the same value; NaN, Infinity, -Infinity.
void appendFloat(std::string& out, float value);
void appendDouble(std::string& out, double value);
// An IEEE half-precision value, exactly as a float.
float halfToFloat(uint16_t bits);

// One field's value at msg + field.offset.
void appendFieldText(std::string& out, const unsigned char* msg, CompiledField field);
// The whole line of a decodable message (format.length bytes at msg), CR LF included.
void appendMessageText(std::string& out, const CompiledFormat& format, const unsigned char* msg);

}  // namespace morvane
