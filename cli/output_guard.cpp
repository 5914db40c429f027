/*
 * Collects the files a run reads or depends on into one RunInputs, then asks whether the output is
 * one of them. Nothing is opened for writing here, so the answer must be taken before a
 * ResultStream is made.
 */
#include "cli/output_guard.h"

#include <unistd.h>

#include "cli/result_output.h"
#include "core/failures.h"
#include "core/output_inputs.h"
#include "core/paths.h"
#include "core/platform/program_folder.h"
#include "core/platform/settings_folder.h"

namespace morvane::cli {

std::optional<std::string> outputOverInput(const Options& o, const RunPlace& place) {
    RunInputs inputs;
    inputs.standardInput = readsStandardInput(o);
    if (!inputs.standardInput) inputs.log = o.log;
    inputs.photoFolder = photoFolderOf(o);
    // photoFolderOf is empty when the log is a path and no photo folder was given; the photos are
    // then those beside the log.
    if (inputs.photoFolder.empty()) inputs.photoFolder = extractFileDir(fullPath(o.log));
    try {
        inputs.program = programFilePath(place.selfLink);
        inputs.settingsFiles.push_back(settingsFilePath(extractFileDir(inputs.program)));
    } catch (const Failure&) {
        // The run fails on the program folder itself where it needs it.
    }
    // The settings of a program whose folder takes no file live in the user's folder.
    if (const std::string home = userConfigHome(); !home.empty())
        inputs.settingsFiles.push_back(settingsFilePath(home + "/morvane"));
    const bool toStandardOutput = isStandardOutput(o.output);
    // A shell redirect can point standard output at an input without naming a path, so the
    // descriptor itself is compared. The other branch may dereference output because an unset one
    // counts as standard output.
    const auto clash = toStandardOutput ? descriptorClash(STDOUT_FILENO, inputs) : outputClash(*o.output, inputs);
    if (!clash) return std::nullopt;
    const std::string output = toStandardOutput ? std::string("standard output") : *o.output;
    std::string input = inputKindText(clash->kind);
    if (!clash->input.empty()) input += " " + clash->input;
    return output + ": is " + input + "; an output may not overwrite an input (nothing was read or written)";
}

}  // namespace morvane::cli
