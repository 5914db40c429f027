#pragma once
// The one converter between the program's code page 936 (GBK) bytes and Unicode.
// Decoding never loses a byte: a byte that does not form a valid character becomes the
// private-use character U+F700 + byte, which encodes back to that same byte.
#include <string>
#include <string_view>

namespace morvane {

// Code page 936 bytes to UTF-8; every byte string survives decode followed by encode.
std::string cp936ToUtf8(std::string_view bytes);

// UTF-8 to code page 936 bytes. A character that the code page cannot represent becomes
// "?"; lossy, when given, tells whether that happened. Invalid UTF-8 bytes count as such.
std::string utf8ToCp936(std::string_view utf8, bool* lossy = nullptr);

// Code page 936 bytes to UTF-16 and back, for the text area (same rules as above).
std::u16string cp936ToUtf16(std::string_view bytes);
std::string utf16ToCp936(std::u16string_view text, bool* lossy = nullptr);

// Whether b starts a double-byte character: any byte from 0x81 to 0xFE, whatever follows it,
// so that a cut never splits what the decoder would read as one character.
constexpr bool isLeadByte(unsigned char b) { return b >= 0x81 && b <= 0xFE; }

// Whether the last character of s, read from the start, takes two bytes.
bool lastCharIsDoubleByte(std::string_view s);

}  // namespace morvane
