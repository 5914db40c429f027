// "快速读取": the keyword read of the chosen log.
#include "core/fast_read.h"

#include <string>

#include "core/commands.h"
#include "core/log_read.h"
#include "core/texts.h"

namespace morvane {

void BT_FastClick(Survey& survey, Screen& screen, std::string_view keyword) {
    BT_FastClick(survey, screen, keyword,
                 [](const std::string& name) -> std::unique_ptr<ByteSource> { return std::make_unique<InputFile>(name); });
}

void BT_FastClick(Survey& survey, Screen& screen, std::string_view keyword, const LogOpener& open) {
    survey.LogFormats.clear();
    survey.ReadLines.clear();
    survey.ReadDamage = {};
    WorkingText& memo = screen.memo();
    memo.clear();
    memo.add(texts::waitReading());
    screen.showNow();
    if (survey.LogFileName.empty()) {
        memo.add(texts::noLogChosen());
        return;
    }
    const std::unique_ptr<ByteSource> log = open(survey.LogFileName);
    LogScan scan = readLog(*log, {keyword, false}, [&](int64_t linesRead) {
        memo.add(texts::readProgress(linesRead));
        screen.showNow();
    }, &survey.LogFormats);
    screen.status().setText(0, std::to_string(scan.linesRead) + "/" + std::to_string(scan.linesKept));
    survey.ReadDamage = scan.damage;
    memo.setText(std::move(scan.kept));
    // One copy, of exactly the kept bytes: the working text is the user's to edit, these
    // lines stay as read.
    survey.ReadLines = memo.text();
}

void tellReadDamage(const Survey& survey, Boxes& boxes) {
    const LogDamage& d = survey.ReadDamage;
    if (d.any()) boxes.messageBox(texts::logDamage(d.places, d.bytes, d.undecodable), texts::hintCaption(), MB_OK);
}

}  // namespace morvane
