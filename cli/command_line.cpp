#include "cli/command_line.h"

#include <exception>
#include <string>

#include "cli/check_run.h"
#include "cli/cli_failure.h"
#include "cli/convert_run.h"
#include "cli/exit_status.h"
#include "cli/options.h"
#include "cli/survey_checks.h"
#include "cli/result_output.h"
#include "core/failures.h"

namespace morvane::cli {

int runCommandLine(int argc, char** argv, std::FILE* err, const RunPlace& place) {
    const ParsedCommandLine parsed = parseCommandLine(argc, argv);
    if (std::holds_alternative<ShowHelp>(parsed)) {
        std::fputs(usageText().c_str(), stdout);
        return kDone;
    }
    if (std::holds_alternative<ShowVersion>(parsed)) {
        std::fputs(kVersion, stdout);
        return kDone;
    }
    if (const auto* e = std::get_if<UsageError>(&parsed)) {
        std::fprintf(err, "morvane: %s (try 'morvane --help')\n", e->message.c_str());
        return kUsageError;
    }
    const Options& options = std::get<Options>(parsed);
    TerminalScreen screen(err, !options.quiet);
    std::string result;
    try {
        if (isCheckRun(options)) return runCheck(options, screen, err, place);
        result = options.convert ? runConvert(options, err) : runSurvey(options, screen, err, place);
    } catch (const CliFailure& e) {
        screen.endProgress();
        std::fprintf(err, e.isUsage() ? "morvane: %s (try 'morvane --help')\n" : "morvane: %s\n", e.what());
        return e.status();
    } catch (const Failure& f) {
        screen.endProgress();
        std::fprintf(err, "morvane: %s\n", failureText(f, options.log).c_str());
        return kFailed;
    } catch (const std::exception& e) {
        screen.endProgress();
        std::fprintf(err, "morvane: %s\n", e.what());
        return kFailed;
    }
    try {
        writeResult(options.output, result);
    } catch (const Failure& f) {
        const std::string shown = isStandardOutput(options.output) ? std::string("standard output") : *options.output;
        std::fprintf(err, "morvane: %s\n", failureText(f, shown).c_str());
        return kFailed;
    }
    return kDone;
}

}  // namespace morvane::cli
