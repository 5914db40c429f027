#pragma once
// The folder that holds the running program (our GetModuleFileNameA + ExtractFileDir).
#include <string>

namespace morvane {

// The program file's full path, as code page 936 bytes.
std::string programFilePath();

}  // namespace morvane
