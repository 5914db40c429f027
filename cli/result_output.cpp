#include "cli/result_output.h"

#include <cstdio>

#include "core/failures.h"
#include "core/platform/file_writer.h"

namespace morvane::cli {

bool isStandardOutput(const std::optional<std::string>& output) {
    return !output || *output == "-" || *output == "/dev/stdout";
}

std::string outputName(const std::optional<std::string>& output) {
    return isStandardOutput(output) ? std::string("standard output") : *output;
}

void writeResult(const std::optional<std::string>& output, const std::string& bytes) {
    if (isStandardOutput(output)) {
        if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0)
            throw EWriteError();
        return;
    }
    switch (replaceFile(*output, bytes, SaveTarget::Chosen)) {
    case WriteFailure::Create: throw EFCreateError(*output);
    case WriteFailure::Write: throw EWriteError();
    case WriteFailure::None: return;
    }
}

}  // namespace morvane::cli
