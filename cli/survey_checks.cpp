/*
 * Checks the survey between its commands: column names become field flags after the fast read, a
 * missing position is warned of after the extraction, and the counts are compared before photo
 * names are added. Problems leave as a CliFailure or as a line on err, with code page 936 text
 * converted to UTF-8.
 */
#include "cli/survey_checks.h"

#include "cli/cli_failure.h"

#include "core/columns_by_name.h"
#include "core/survey/count_check.h"
#include "core/survey/format_in_force.h"
#include "core/platform/codec.h"
#include "core/position_note.h"

namespace morvane::cli {

void chooseColumnsByName(std::string_view list, Survey& survey, std::string_view keyword) {
    const std::string name = cp936ToUtf8(keyword);
    // One field list for the whole text: a keyword whose format changes in the log has none.
    if (const auto change = formatChangeText(survey, keyword))
        throw CliFailure::stop("--columns: " + *change + "; one field list cannot serve both");
    // The check above has ruled out a format change, so the first line's format holds for the
    // whole log.
    const MessageFormat* format = formatOfFirstLine(survey, keyword);
    if (!format) throw CliFailure::stop("the log has no FMT line for " + name + ", so --columns cannot name its fields");
    const ColumnChoice choice = chooseColumns(*format, splitColumnList(list), FieldFlags::kCount);
    if (!choice.lacking.empty()) {
        std::string names;
        for (const std::string& n : choice.lacking) names += (names.empty() ? "'" : ", '") + n + "'";
        throw CliFailure::usage("--columns: " + name + " has no column " + names + "; its columns are " +
                             cp936ToUtf8(columnList(*format)));
    }
    if (!choice.beyond.empty())
        throw CliFailure::usage("--columns: '" + choice.beyond.front().name + "' is field " +
                             std::to_string(choice.beyond.front().field) + ", past the 20 fields that can be chosen");
    // Set last, after the checks that throw; it replaces whatever takeFlags left in CamSetV.
    survey.CamSetV = flagsOf(choice);
}

void warnMissingPosition(const Survey& survey, std::string_view keyword, std::FILE* err) {
    if (const auto note = missingPositionNote(survey.LogFormats.ofLine(keyword), survey.CamSetV, Language::Chinese))
        std::fprintf(err, "morvane: %s\n", cp936ToUtf8(*note).c_str());
}

void checkPairingCount(const Survey& survey, std::string_view workingText, bool strict, std::FILE* err) {
    const auto mismatch = countMismatchText(countForPairing(survey, workingText), Language::Chinese);
    if (!mismatch) return;
    // runSurvey calls this before addPhotoNames, so the stop comes before any name is added to the
    // text.
    if (strict) throw CliFailure::stop(cp936ToUtf8(*mismatch) + " (--strict: nothing written)");
    // A null err drops the warning, but not the strict failure above.
    if (err) std::fprintf(err, "morvane: %s\n", cp936ToUtf8(*mismatch).c_str());
}

}  // namespace morvane::cli
