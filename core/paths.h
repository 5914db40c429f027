#pragma once
// Folder rules on paths, native or in the code page. The separator is "/", a byte that is
// never part of a UTF-8 sequence nor the second byte of a double-byte character.
#include <string>
#include <string_view>

namespace morvane {

// ExtractFilePath: the path up to and including its last separator ("" when it has none).
std::string extractFilePath(std::string_view path);

// ExtractFileDir: the path up to its last separator, without it, except that the root
// keeps it ("/a/b" gives "/a", "/b" gives "/").
std::string extractFileDir(std::string_view path);

// The output and settings files beside the program.
std::string outputFilePath(std::string_view exeDir);    // ExeDir + "/P_Morvane.txt"
std::string settingsFilePath(std::string_view exeDir);  // ExeDir + "/P_Morvane.ini"

}  // namespace morvane
