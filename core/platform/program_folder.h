#pragma once
// The running program's own file, from which ExeDir is taken (the folder that holds it).
#include <string>

namespace morvane {

// The program file's full native path, read from the link that the system keeps for it
// (a test hands in a link of its own). Throws EProgramFolderError, saying why, when that
// link cannot be read or holds no full path: the program folder is then unknown, and
// nothing may be read or written as if it were "/".
std::string programFilePath(const std::string& selfLink = "/proc/self/exe");

}  // namespace morvane
