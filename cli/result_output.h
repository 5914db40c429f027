#pragma once
// Where the result goes: standard output itself, or the --output file.
#include <optional>
#include <string>

namespace morvane::cli {

// No output, "-" and "/dev/stdout" are standard output as it stands: nothing is opened or
// truncated, so "-o /dev/stdout >> all.pos" appends.
bool isStandardOutput(const std::optional<std::string>& output);

// Throws EFCreateError or EWriteError. The file is replaced atomically; a FIFO or a
// character device is written where it stands; a block device or a socket is refused.
void writeResult(const std::optional<std::string>& output, const std::string& bytes);

// The name of the output in messages: the file as given, or "standard output".
std::string outputName(const std::optional<std::string>& output);

}  // namespace morvane::cli
