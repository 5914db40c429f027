#include "cli/result_output.h"

#include <sys/stat.h>

#include <cstdio>

#include "core/failures.h"
#include "core/platform/file_writer.h"
#include "core/platform/native_path.h"

namespace morvane::cli {
namespace {

void writeStream(std::FILE* f, const std::string& bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size() || std::fflush(f) != 0) throw EWriteError();
}

}  // namespace

void writeResult(const std::optional<std::string>& nativeOutput, const std::string& bytes) {
    if (!nativeOutput) {
        writeStream(stdout, bytes);
        return;
    }
    const std::string path = fromNativeName(*nativeOutput);
    struct stat st {};
    if (::stat(nativeOutput->c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        std::FILE* f = std::fopen(nativeOutput->c_str(), "wb");
        if (!f) throw EFCreateError(path);
        try {
            writeStream(f, bytes);
        } catch (...) {
            std::fclose(f);
            throw;
        }
        if (std::fclose(f) != 0) throw EWriteError();
        return;
    }
    saveFile(path, bytes);
}

}  // namespace morvane::cli
