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

// A char[n] field: the bytes up to the first NUL, CR and LF as spaces (at most 64 bytes).
void appendText(std::string& out, std::string_view raw);
// An IEEE half-precision value, exactly as a float.
float halfToFloat(uint16_t bits);

// The whole line of a decodable message (format.length bytes at msg), CR LF included.
void appendMessageText(std::string& out, const CompiledFormat& format, const unsigned char* msg);

}  // namespace morvane
