#pragma once
// The one rule for every output that Morvane writes (-o, --convert, the exports, 导出…,
// 另存为, the geotagging's copies): it may not be one of the run's inputs. Judged by identity
// (device and inode, links followed), so that no other spelling of a path, no symbolic or
// hard link gets past it; checked before anything is read or written.
#include <optional>
#include <string>
#include <vector>

namespace morvane {

// The files that a run reads, as native paths; empty ones are left out.
struct RunInputs {
    std::string log;
    std::string photoFolder;         // every "*.jpg" and "*.jpeg" of it, any letter case
    std::vector<std::string> settingsFiles;  // beside the program, and the user's folder's
    std::string program;
    std::vector<std::string> others;  // positions files, journals, ...
    bool standardInput = false;       // the log is read from standard input
};

enum class InputKind { Log, Photo, Settings, Program, Other, StandardInput };

// The input that an output would overwrite.
struct InputClash {
    InputKind kind;
    std::string input;  // its native path ("" for standard input)
};

// Whether the file at nativeOutput (links followed) is one of the inputs; a missing file is
// none of them.
std::optional<InputClash> outputClash(const std::string& nativeOutput, const RunInputs& inputs);

// The same for what the descriptor is (standard output: "-o -").
std::optional<InputClash> descriptorClash(int fd, const RunInputs& inputs);

// What the input is, in English words for the command line: "the log", "the photo", ...
std::string inputKindText(InputKind kind);

}  // namespace morvane
