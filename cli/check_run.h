#pragma once
// The flight check on the command line: --check prints the report; --pair-by-time and the
// photogrammetry formats pair the trigger lines with the photos by time.
#include <cstdio>
#include <optional>

#include "cli/options.h"
#include "core/check/flight_check.h"
#include "core/check/flight_report.h"
#include "cli/survey_run.h"
#include "cli/terminal_screen.h"

namespace morvane::cli {

// Whether the options ask for the check or for pairing by time.
bool isCheckRun(const Options& options);

// Runs it: the result (report, POS text or import file) goes to standard output or
// --output, the rest to err. Returns the exit status (0, or 1 when something does not match
// or the offset is ambiguous); throws the Failure of a command that failed.
int runCheck(const Options& options, TerminalScreen& screen, std::FILE* err, const RunPlace& place = {});

// The fast read of the log and the check of its photos, as every check run begins. Throws
// the Failure of a command that failed.
check::FlightReport checkedFlight(const Options& options, TerminalScreen& screen, const RunPlace& place, Survey& survey);

// The photos without a trigger, the uncertain pairs and the triggers without a photo, one
// line each on err; whether there were any.
bool listUnmatched(const check::FlightReport& report, std::FILE* err);

// --strict found something unmatched: says so with the counts.
void reportStrict(const check::FlightReport& report, std::FILE* err);

// When the offset is ambiguous: says so on err with the candidates, and returns true.
bool reportAmbiguous(const check::FlightReport& report, std::FILE* err);

// The same with a PPK solution's events as the triggers (--positions), cli/event_check_run.cpp.
int runEventCheck(const Options& options, TerminalScreen& screen, std::FILE* err, const RunPlace& place = {});

// The result to standard output or --output; a failed write names the output, not the log.
void writeOutput(const Options& options, const std::string& bytes);

// An export's warnings and what it wrote (heights, coordinates, accuracies) on err, then
// its bytes as writeOutput writes them.
void writeExport(const Options& options, const check::ExportResult& result, std::FILE* err);

// Before pairing or exporting: an ambiguous offset, the photos and triggers without a match
// and the uncertain pairs, each named on err; the exit status to stop with (ambiguous, or
// anything unmatched under --strict), or nullopt to go on.
std::optional<int> reportUnmatched(const check::FlightReport& report, const Options& options, std::FILE* err);

}  // namespace morvane::cli
