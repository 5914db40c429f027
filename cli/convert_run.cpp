#include "cli/convert_run.h"

#include <algorithm>

#include "cli/damage_warning.h"
#include "cli/survey_run.h"
#include "core/flightlog/log_read.h"
#include "core/platform/input_file.h"

namespace morvane::cli {

std::string runConvert(const Options& o, std::FILE* err) {
    InputFile log(readsStandardInput(o) ? std::string("/dev/stdin") : o.log);
    LogScan scan = readLog(log, {{}, true});
    // The bytes that the working text would hold.
    if (scan.kept.find('\0') != std::string::npos) std::erase(scan.kept, '\0');
    if (!o.quiet) std::fprintf(err, "%lld/%lld\n", static_cast<long long>(scan.linesRead), static_cast<long long>(scan.linesKept));
    warnDamage(err, o.log, scan.damage);
    return std::move(scan.kept);
}

}  // namespace morvane::cli
