#include "cli/convert_run.h"

#include <string_view>

#include "cli/damage_warning.h"
#include "cli/exit_status.h"
#include "cli/result_output.h"
#include "cli/survey_run.h"
#include "core/error_texts.h"
#include "core/failures.h"
#include "core/flightlog/log_read.h"
#include "core/platform/input_file.h"

namespace morvane::cli {
namespace {

// The bytes that the working text would hold: the log's NULs dropped.
void writeWithoutNuls(ResultStream& out, std::string_view bytes) {
    for (size_t nul; (nul = bytes.find('\0')) != std::string_view::npos; bytes.remove_prefix(nul + 1))
        out.write(bytes.substr(0, nul));
    out.write(bytes);
}

}  // namespace

int runConvert(const Options& o, std::FILE* err) {
    InputFile log(readsStandardInput(o) ? std::string("/dev/stdin") : o.log);
    // The output is opened once the log is; a failure of it is told after the read, as
    // when the whole result was written at the end.
    ResultStream out(o.output);
    const KeptSink sink = [&out](std::string_view lines) { writeWithoutNuls(out, lines); };
    LogScan scan = readLog(log, {{}, true, &sink});
    writeWithoutNuls(out, scan.kept);
    if (!o.quiet) std::fprintf(err, "%lld/%lld\n", static_cast<long long>(scan.linesRead), static_cast<long long>(scan.linesKept));
    warnDamage(err, o.log, scan.damage);
    try {
        out.finish();
    } catch (const Failure& f) {
        std::fprintf(err, "morvane: %s\n", failureText(f, outputName(o.output)).c_str());
        return kFailed;
    }
    return kDone;
}

}  // namespace morvane::cli
