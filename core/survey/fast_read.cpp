// "快速读取": the keyword read of the chosen log.
#include "core/survey/fast_read.h"

#include <string>

#include "core/survey/commands.h"
#include "core/failures.h"
#include "core/flightlog/log_read.h"
#include "core/platform/native_path.h"
#include "core/texts.h"

namespace morvane {

void fastRead(Survey& survey, Screen& screen, std::string_view keyword) {
    fastRead(survey, screen, keyword,
                 [](const std::string& name) -> std::unique_ptr<ByteSource> { return std::make_unique<InputFile>(name); });
}

void fastRead(Survey& survey, Screen& screen, std::string_view keyword, const LogOpener& open) {
    WorkingText& memo = screen.memo();
    // Held aside while the wait message shows: a log that cannot be read must not cost the
    // user the text (and the edits) that the command found.
    std::string before = memo.take();
    memo.add(texts::waitReading());
    screen.showNow();
    if (survey.LogFileName.empty()) {
        survey.LogFormats.clear();
        survey.ReadLines.clear();
        survey.ReadLineNumbers.clear();
        survey.ReadDamage = {};
        memo.add(texts::noLogChosen());
        return;
    }
    try {
        const std::unique_ptr<ByteSource> log = open(survey.LogFileName);
        FmtCatalogue formats;
        LogScan scan = readLog(*log, {keyword, false}, [&](int64_t linesRead) {
            memo.add(texts::readProgress(linesRead));
            screen.showNow();
        }, &formats);
        screen.status().setText(0, std::to_string(scan.linesRead) + "/" + std::to_string(scan.linesKept));
        survey.LogFormats = std::move(formats);
        survey.ReadDamage = scan.damage;
        memo.setText(std::move(scan.kept));
        // The working text is the user's to edit, these lines stay as read: both hold the same
        // bytes until an edit, which changes the working text's own copy.
        survey.ReadLines = SharedText(memo.shared());
        survey.ReadLineNumbers = std::move(scan.keptLineNumbers);
        survey.LogFormats.recordKept(survey.ReadLines);
    } catch (Failure& failure) {
        memo.setText(std::move(before));
        if (failure.file().empty()) failure.setFile(pathText(survey.LogFileName));
        throw;
    } catch (...) {
        memo.setText(std::move(before));
        throw;
    }
}

void tellReadDamage(const Survey& survey, Boxes& boxes) {
    const LogDamage& d = survey.ReadDamage;
    if (d.any()) boxes.messageBox(texts::logDamage(d.places, d.bytes, d.undecodable), texts::hintCaption(), MB_OK);
    if (d.cutShort) boxes.messageBox(texts::logCutShort(), texts::hintCaption(), MB_OK);
}

}  // namespace morvane
