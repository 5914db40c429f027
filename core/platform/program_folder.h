#pragma once
// The running program's own file, from which ExeDir is taken (the folder that holds it).
#include <string>

namespace morvane {

// The program file's full path, as code page 936 bytes.
std::string programFilePath();

}  // namespace morvane
