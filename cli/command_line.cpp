#include "cli/command_line.h"

#include <exception>
#include <new>
#include <optional>
#include <string>

#include "cli/check_run.h"
#include "cli/cli_failure.h"
#include "cli/convert_run.h"
#include "cli/exit_status.h"
#include "cli/geotag_run.h"
#include "cli/options.h"
#include "cli/output_guard.h"
#include "cli/survey_checks.h"
#include "cli/result_output.h"
#include "core/error_texts.h"
#include "core/failures.h"
#include "core/language.h"
#include "core/platform/listing_reuse.h"

namespace morvane::cli {

int runCommandLine(int argc, char** argv, std::FILE* err, const RunPlace& place) {
    // The command line keeps its texts (scripts read them), whatever a window of the same
    // process chose: the panels' words come from the core in the shown language.
    setShownLanguage(Language::Chinese);
    const ParsedCommandLine parsed = parseCommandLine(argc, argv);
    if (std::holds_alternative<ShowHelp>(parsed) || std::holds_alternative<ShowVersion>(parsed)) {
        const std::string text = std::holds_alternative<ShowHelp>(parsed) ? usageText() : std::string(kVersion);
        if (std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0) {
            std::fprintf(err, "morvane: %s\n", failureText(EWriteError(), "standard output").c_str());
            return kFailed;
        }
        return kDone;
    }
    if (const auto* e = std::get_if<UsageError>(&parsed)) {
        std::fprintf(err, "morvane: %s (try 'morvane --help')\n", e->message.c_str());
        return kUsageError;
    }
    const Options& options = std::get<Options>(parsed);
    // A survey reads the photo folder once, from the outputs' check to the pairing; the other
    // runs list (and change) the folder by themselves.
    std::optional<ListingReuse> oneListing;
    if (!options.geotagUndo && !isCheckRun(options) && !options.convert) oneListing.emplace();
    if (const auto clash = outputOverInput(options, place)) {
        std::fprintf(err, "morvane: %s\n", clash->c_str());
        return kFailed;
    }
    TerminalScreen screen(err, !options.quiet);
    std::string result;
    try {
        if (options.geotagUndo) return runGeotagUndo(options, err);
        if (isCheckRun(options)) return runCheck(options, screen, err, place);
        if (options.convert) return runConvert(options, err);
        result = runSurvey(options, screen, err, place);
    } catch (const CliFailure& e) {
        screen.endProgress();
        std::fprintf(err, e.isUsage() ? "morvane: %s (try 'morvane --help')\n" : "morvane: %s\n", e.what());
        return e.status();
    } catch (const Failure& f) {
        screen.endProgress();
        // A photo folder that cannot be listed is named itself, not the log.
        const bool namesItsFolder = dynamic_cast<const EFolderListError*>(&f) != nullptr;
        std::fprintf(err, "morvane: %s\n", failureText(f, namesItsFolder ? std::string() : options.log).c_str());
        return kFailed;
    } catch (const std::bad_alloc&) {
        // Before anything was written: a file given with -o is as it was.
        screen.endProgress();
        std::fprintf(err, "morvane: %s: %s.\n", options.log.c_str(), std::string(kOutOfMemory).c_str());
        return kFailed;
    } catch (const std::exception& e) {
        screen.endProgress();
        std::fprintf(err, "morvane: %s\n", e.what());
        return kFailed;
    }
    try {
        writeResult(options.output, result);
    } catch (const Failure& f) {
        std::fprintf(err, "morvane: %s\n", failureText(f, outputName(options.output)).c_str());
        return kFailed;
    }
    return kDone;
}

}  // namespace morvane::cli
