// morvane: the survey of P_Morvane on the command line. The result goes to standard
// output or to --output, the status to standard error.
#include <cstdio>
#include <exception>
#include <string>

#include "cli/convert_run.h"
#include "cli/options.h"
#include "cli/result_output.h"
#include "cli/survey_run.h"
#include "cli/terminal_screen.h"
#include "core/failures.h"
#include "core/platform/codec.h"

namespace {

constexpr int kFailed = 1;
constexpr int kUsageError = 2;

}  // namespace

// Help, the version and usage errors are answered before the screen exists or a log is opened;
// only a parsed set of options reaches the run.
int main(int argc, char** argv) {
    using namespace morvane;
    using namespace morvane::cli;
    const ParsedCommandLine parsed = parseCommandLine(argc, argv);
    if (std::holds_alternative<ShowHelp>(parsed)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (std::holds_alternative<ShowVersion>(parsed)) {
        std::fputs(kVersion, stdout);
        return 0;
    }
    if (const auto* e = std::get_if<UsageError>(&parsed)) {
        std::fprintf(stderr, "morvane: %s (try 'morvane --help')\n", e->message.c_str());
        return kUsageError;
    }
    // The three other outcomes have returned above, so the variant holds Options here.
    const Options& options = std::get<Options>(parsed);
    // Progress is drawn on standard error, which keeps it out of a result piped from standard
    // output.
    TerminalScreen screen(stderr, !options.quiet);
    try {
        writeResult(options.output, options.convert ? runConvert(options, stderr) : runSurvey(options, screen, stderr));
        return 0;
    } catch (const Failure& f) {
        // The progress display is ended first, so that the message does not mix with it. The text
        // of a Failure is in code page 936 and needs converting for the terminal.
        screen.endProgress();
        std::fprintf(stderr, "%s\n", cp936ToUtf8(errorBoxText(f.message())).c_str());
    } catch (const std::exception& e) {
        screen.endProgress();
        std::fprintf(stderr, "morvane: %s\n", e.what());
    }
    // Both handlers come here after printing.
    return kFailed;
}
