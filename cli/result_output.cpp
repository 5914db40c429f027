/*
 * Sends result bytes to standard output or through a FileReplacement. A stream takes any number of
 * writes and then one finish, which is where failures surface; without finish, a file output is
 * not committed.
 */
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
    ResultStream stream(output);
    stream.write(bytes);
    stream.finish();
}

// output_ is a reference, so the caller's optional must outlive the stream. file_ is set exactly
// when the output is not standard output.
ResultStream::ResultStream(const std::optional<std::string>& output) : output_(output) {
    if (!isStandardOutput(output)) file_.emplace(*output, SaveTarget::Chosen);
}

void ResultStream::write(std::string_view bytes) {
    if (file_) {
        file_->write(bytes);
    } else if (!failed_ && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) {
        failed_ = true;
    }
}

void ResultStream::finish() {
    if (!file_) {
        // Bytes still in stdio's buffer can fail as late as this flush.
        if (failed_ || std::fflush(stdout) != 0) throw EWriteError();
        return;
    }
    switch (file_->commit()) {
    case WriteFailure::Create: throw EFCreateError(*output_);
    case WriteFailure::Write: throw EWriteError();
    case WriteFailure::None: return;
    }
}

}  // namespace morvane::cli
