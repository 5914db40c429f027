#pragma once
// Where the result goes: standard output itself, or the --output file.
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/file_writer.h"

namespace morvane::cli {

// No output, "-" and "/dev/stdout" are standard output as it stands: nothing is opened or
// truncated, so "-o /dev/stdout >> all.pos" appends.
bool isStandardOutput(const std::optional<std::string>& output);

// Throws EFCreateError or EWriteError. The file is replaced atomically; a FIFO or a
// character device is written where it stands; a block device or a socket is refused.
void writeResult(const std::optional<std::string>& output, const std::string& bytes);

// The result written as it comes, by the rules of writeResult: the file is replaced only
// by finish(); on standard output, a FIFO or a device what was written stays. A failure is
// kept until finish(), which throws it; pieces after it are dropped.
class ResultStream {
public:
    explicit ResultStream(const std::optional<std::string>& output);
    void write(std::string_view bytes);
    void finish();

private:
    const std::optional<std::string>& output_;
    std::optional<FileReplacement> file_;
    bool failed_ = false;  // standard output refused a write
};

// The name of the output in messages: the file as given, or "standard output".
std::string outputName(const std::optional<std::string>& output);

}  // namespace morvane::cli
