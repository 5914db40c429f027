#pragma once
// One value of an INI file read or written, every other line left as it was. Section
// and key names match without regard to ASCII letter case; spaces and tabs around keys and
// values are trimmed on reading; lines end with CR LF; a new key goes at the end of its
// section, a new section at the end of the file; every other line stays as it was.
#include <optional>
#include <string>
#include <string_view>

namespace morvane {

// The file's text: "" when it is missing; nullopt when something stands there that cannot
// be read as a settings file (no read permission, a folder, a FIFO, a device).
std::optional<std::string> readProfileText(const std::string& nativePath);

// GetPrivateProfileStringA on a text already read.
std::string profileValue(std::string_view text, std::string_view section, std::string_view key, std::string_view def,
                         size_t bufferSize = 2048);

// The text as WritePrivateProfileStringA would leave it after storing value under key.
std::string withProfileValue(std::string_view text, std::string_view section, std::string_view key,
                             std::string_view value);

// The whole text replaces the file (one atomic replace); false when it could not be written.
bool writeProfileText(const std::string& nativePath, std::string_view text);

// The value of key in section, cut to its first bufferSize - 1 bytes; def when the file,
// the section or the key is missing.
std::string getPrivateProfileString(std::string_view section, std::string_view key, std::string_view def,
                                    const std::string& nativePath, size_t bufferSize = 2048);

// Stores value under key; the file reaches the disk, replaced whole, before the call
// returns. False when it could not be written.
bool writePrivateProfileString(std::string_view section, std::string_view key, std::string_view value,
                               const std::string& nativePath);

}  // namespace morvane
