#include "cli/survey_run.h"

#include <filesystem>
#include <system_error>

#include "cli/damage_warning.h"
#include "core/boxes.h"
#include "core/commands.h"
#include "core/failures.h"
#include "core/paths.h"
#include "core/photo_census.h"
#include "core/platform/codec.h"
#include "core/platform/native_path.h"
#include "core/platform/program_folder.h"
#include "core/settings_store.h"
#include "core/texts.h"

namespace morvane::cli {
namespace {

// The boxes of "日志文件" answered as a user would who picks the log: the tips are
// closed, the dialog returns the log's path.
class ChosenLog : public Boxes {
public:
    explicit ChosenLog(std::string cp936Path) : path_(std::move(cp936Path)) {}
    void messageBox(const std::string&, const std::string&, unsigned) override {}
    std::string chooseLogFile() override { return path_; }

private:
    std::string path_;
};

// A full path, as the file dialog gives one, in code page 936.
std::string fullPath(const std::string& nativePath) {
    std::error_code ec;
    const std::filesystem::path p = std::filesystem::absolute(nativePath, ec);
    return fromNativeName(ec ? nativePath : p.lexically_normal().string());
}

void censusOf(Survey& survey, Screen& screen, const std::string& nativeDir) {
    std::string dir = fullPath(nativeDir);
    if (!dir.ends_with('/')) dir += '/';
    survey.LogDir = dir;
    const PhotoCensus census = takePhotoCensus(survey.LogDir);
    survey.FirstPhotoName = census.firstPhotoName;
    survey.PhotoCount = census.count;
    screen.status().setTextAndWidth(3, survey.FirstPhotoName);
    screen.status().setTextAndWidth(4, texts::photoTotal(survey.PhotoCount));
}

}  // namespace

std::string runSurvey(const Options& o, TerminalScreen& screen, std::FILE* err) {
    auto status = [&](std::string_view line) {
        if (!o.quiet) screen.printStatus(line);
    };
    Survey survey;
    survey.ExeDir = extractFileDir(programFilePath());
    if (o.fields) {
        survey.CamSetV = *o.fields;
    } else {
        try {
            LoadCamSetV(survey);
        } catch (const Failure& f) {
            // The window shows this in the error box before it opens, then runs on.
            std::fprintf(err, "%s\n", cp936ToUtf8(errorBoxText(f.message())).c_str());
        }
    }

    ChosenLog chosen(fullPath(o.log));
    Button2Click(survey, screen, chosen);
    if (o.photoDir) censusOf(survey, screen, *o.photoDir);
    const StatusPanels& panels = screen.status();
    status(panels[3].text.empty() ? panels[4].text : panels[3].text + "  " + panels[4].text);

    BT_FastClick(survey, screen, utf8ToCp936(o.keyword));
    status(panels[0].text);
    warnDamage(err, o.log, survey.ReadDamage);

    if (o.extract) {
        Button1Click(survey, screen);
        status(panels[0].text);
    }
    if (o.photos) bt_CreatPosClick(survey, screen);
    screen.endProgress();
    // The result moves out: a copy would fault in as many pages again as the text holds.
    return screen.memo().take();
}

}  // namespace morvane::cli
