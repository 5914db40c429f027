#pragma once
// The fixed texts that the program shows, as code page 936 bytes. They are written once, in
// UTF-8, in texts.cpp and converted by the codec, so that their byte lengths are the code
// page's ("总0图" is 5 bytes).
//
// The boxes' and panels' texts come in the language asked for, the shown one by default: the
// command line, which never sets it, keeps the Chinese. The working text's wait and progress
// lines are Chinese in both languages: the text they stand in may be saved.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/language.h"

namespace morvane::texts {

const std::string& tips(Language language = shownLanguage());         // the six usage tips, joined by CR
const std::string& hintCaption(Language language = shownLanguage());   // "提示"
const std::string& waitReading();     // "系统正在读取数据，请稍后..."
const std::string& noLogChosen();     // "尚未选定日志文件！" (in the working text)
const std::string& waitProcessing();  // "系统正在处理，请稍后..."
const std::string& savedPrefix(Language language = shownLanguage());   // "文件已经存盘"

std::string readProgress(int64_t linesRead);   // "已经处理完第" n "行"
std::string extractProgress(int64_t index);    // "处理完第" i "行."
std::string extractTotal(int64_t lines, Language language = shownLanguage());  // "处理完总" n "行." (a panel)
std::string pairProgress(int64_t index);       // "处理第" i "行.."
std::string photoTotal(int32_t count, Language language = shownLanguage());    // "总" n "图"

// The warning before "加照片" for photos that the code page cannot name: a line of
// explanation, then each name's code page form, one per line, joined by CR.
std::string photoNamesWarning(const std::vector<std::string>& nativeNames, Language language = shownLanguage());

// A file that begins as a binary log but cannot be read as one. English on the command line
// (scripts read it), which a failure carries beside the shown text.
const std::string& notBinaryLog(Language language = shownLanguage());
// What the read of a binary log skipped: places and bytes of damage, messages whose format
// could not be decoded (left out when 0).
std::string logDamage(int64_t places, int64_t bytes, int64_t undecodable, Language language = shownLanguage());
// A text log whose last kept line has no line end and fewer fields than the one before.
const std::string& logCutShort(Language language = shownLanguage());

// Start-up, the first time the settings file and P_Morvane.txt go to the user's folder
// because the program's folder takes no file: that folder, named.
std::string filesFolderNote(const std::string& nativeDir, Language language = shownLanguage());

// The note after "提取POS" when the chosen fields leave out Lat or Lng: each column left out
// with its field, 0 for one that the format does not have.
struct MissingColumn {
    std::string_view name;
    int field;
};
std::string positionNote(const std::vector<MissingColumn>& missing, Language language = shownLanguage());

// The count before "加照片" when the lines and the photos differ, and what the pairing will
// make of it; then the question of the window after a blank line.
std::string countMismatch(int64_t lines, int64_t photos, const std::string& lastPhotoNative,
                          Language language = shownLanguage());
const std::string& countQuestion(Language language = shownLanguage());

// Why a chosen output may not be written: the input it is; the path follows.
enum class SavedOver { Log, Photo, Settings, Program, ReadFile };
const std::string& cannotSaveOver(SavedOver what, Language language = shownLanguage());

// The settings dialog's note on columns asked for by name (UTF-8 names): those the format
// lacks, and those past the twenty fields that have a tick box.
struct BeyondColumn {
    std::string name;    // as asked
    std::string column;  // as the format calls it
    int field;
};
std::string columnChoiceNote(const std::vector<std::string>& lacking, const std::vector<BeyondColumn>& beyond,
                             Language language = shownLanguage());

}  // namespace morvane::texts
