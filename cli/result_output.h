#pragma once
// Where the result goes: standard output, or the --output file replaced atomically.
#include <optional>
#include <string>

namespace morvane::cli {

// Throws EFCreateError or EWriteError. An output that exists but is no regular file (a
// device such as /dev/null, a pipe) is written where it stands: replacing it would put a
// plain file in its place.
void writeResult(const std::optional<std::string>& nativeOutput, const std::string& bytes);

}  // namespace morvane::cli
