#pragma once
// One value of an INI file read or written, every other line left as it was. Section
// and key names match without regard to ASCII letter case; spaces and tabs around keys and
// values are trimmed on reading; lines end with CR LF; a new key goes at the end of its
// section, a new section at the end of the file; every other line stays as it was.
#include <string>
#include <string_view>

namespace morvane {

// The value of key in section, cut to its first bufferSize - 1 bytes; def when the file,
// the section or the key is missing.
std::string getPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    const std::string& cp936Path, size_t bufferSize = 2048);

// Stores value under key; the file reaches the disk, replaced whole, before the call
// returns. False when it could not be written.
bool writePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::string& cp936Path);

}  // namespace morvane
