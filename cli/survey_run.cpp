#include "cli/survey_run.h"

#include <filesystem>
#include <system_error>

#include "cli/census_beside.h"
#include "cli/damage_warning.h"
#include "cli/survey_checks.h"
#include "core/check/check_texts.h"
#include "core/survey/commands.h"
#include "core/failures.h"
#include "core/survey/log_choice.h"
#include "core/paths.h"
#include "core/photo_folder_rules.h"
#include "core/survey/photo_census.h"
#include "core/platform/codec.h"
#include "core/platform/listing_reuse.h"
#include "core/platform/program_folder.h"
#include "core/platform/settings_folder.h"
#include "core/survey/settings_store.h"

namespace morvane::cli {

std::string fullPath(const std::string& nativePath) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(nativePath, ec);
    return ec ? nativePath : p.lexically_normal().string();
}

bool readsStandardInput(const Options& o) { return o.log == "-"; }

std::string logReadPath(const Options& o) { return readsStandardInput(o) ? std::string("/dev/stdin") : fullPath(o.log); }

std::string photoFolderOf(const Options& o) {
    if (o.photoDir) return fullPath(*o.photoDir);
    return readsStandardInput(o) ? fullPath(".") : std::string();
}

std::string failureText(const Failure& failure, const std::string& shownPath) {
    // The full stop follows the rule of the error box, decided on the command line's text.
    const std::string& boxMessage = failure.commandLineMessage();
    bool fullStop = errorBoxText(boxMessage).size() > boxMessage.size();
    std::string text;
    if (const auto* c = dynamic_cast<const check::CheckFailure*>(&failure)) {
        // The flight check's failures have their English for the command line.
        fullStop = errorBoxText(c->english()).size() > c->english().size();
        text = (shownPath.empty() ? std::string() : shownPath + ": ") + c->english();
    } else if (const auto* f = dynamic_cast<const FileFailure*>(&failure))
        text = f->textNaming(shownPath.empty() ? f->nativePath() : shownPath);
    else
        text = (shownPath.empty() ? std::string() : shownPath + ": ") + cp936ToUtf8(boxMessage);
    return fullStop ? text + "." : text;
}

void takeFlags(Survey& survey, const Options& o, const RunPlace& place) {
    if (needsSettings(o)) {
        try {
            survey.ExeDir = extractFileDir(programFilePath(place.selfLink));
            survey.FilesDir = chooseFilesFolder(survey.ExeDir).dir;
            LoadCamSetV(survey);
        } catch (const Failure& f) {
            throw CliFailure::stop(failureText(f, {}));
        }
    } else if (o.fields) {
        survey.CamSetV = *o.fields;
    }
}

std::string runSurvey(const Options& o, TerminalScreen& screen, std::FILE* err, const RunPlace& place) {
    auto status = [&](std::string_view line) {
        if (!o.quiet) screen.printStatus(line);
    };
    // The photo folder is listed once: the census, the count check and the pairing share it.
    const ListingReuse oneListing;
    Survey survey;
    takeFlags(survey, o, place);

    chooseLogPaths(survey, screen, logReadPath(o), photoFolderOf(o));
    const StatusPanels& panels = screen.status();
    // The census runs beside the read; its status line still comes first. With neither the
    // status line nor the photos nothing needs it.
    CensusBeside census(survey.LogDir, !o.quiet || o.photos);
    FirstThenScreen readScreen(screen, [&] {
        if (!census.wanted()) return;
        showPhotoCensus(survey, screen, census.take());
        status(panels[3].text.empty() ? panels[4].text : panels[3].text + "  " + panels[4].text);
    });

    try {
        fastRead(survey, readScreen, o.keyword);
    } catch (const Failure& f) {
        readScreen.first();
        screen.endProgress();
        throw CliFailure::stop(failureText(f, o.log));
    } catch (...) {
        readScreen.first();
        throw;
    }
    readScreen.first();
    status(panels[0].text);
    warnDamage(err, o.log, survey.ReadDamage);
    if (screen.memo().text().empty()) {
        screen.endProgress();
        throw CliFailure::stop(o.log + ": no line begins with the keyword '" + o.typedKeyword + "'; nothing was kept");
    }
    if (o.columns) chooseColumnsByName(*o.columns, survey, o.keyword);

    if (o.extract) {
        extractPos(survey, screen);
        status(panels[0].text);
        screen.endProgress();
        warnMissingPosition(survey, o.keyword, err);
    }
    if (o.photos) {
        screen.endProgress();
        // A folder that cannot be listed fails before any count is compared with it.
        requireListed(DirListing(survey.LogDir + kPhotoMask), survey.LogDir);
        checkPairingCount(survey, screen.memo().text(), o.strict, err);
        for (const std::string& name : photoNamesOutsideCodePage(survey.LogDir)) {
            screen.endProgress();
            std::fprintf(err, "morvane: %s%s: code page 936 cannot hold this photo name; its POS line names no file\n",
                         survey.LogDir.c_str(), name.c_str());
        }
        addPhotoNames(survey, screen);
    }
    screen.endProgress();
    // The result moves out: a copy would fault in as many pages again as the text holds.
    // The kept lines as read, which may still share those bytes, are no longer needed.
    survey.ReadLines.clear();
    return screen.memo().take();
}

}  // namespace morvane::cli
