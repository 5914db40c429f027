// The system's own texts as the commands show them: on the screen while they run, in the
// status panels and in the boxes, read back from code page 936.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/platform/codec.h"
#include "core/survey/commands.h"
#include "core/survey/settings_store.h"
#include "core/paths.h"
#include "tests/support/recording_screen.h"
#include "tests/support/file_bytes.h"
#include "tests/support/references.h"
#include "tests/support/shown_language.h"
#include "tests/support/temp_folder.h"

namespace morvane {
namespace {

using testing::RecordingScreen;
using testing::hasCjk;
using testing::ScriptedBoxes;
using testing::ShownLanguage;
using testing::TempFolder;

class CommandTexts : public ::testing::Test {
protected:
    // Whether some text shown during the run holds utf8 once read from the code page.
    bool shown(const std::string& utf8) const {
        return std::any_of(screen.shownTexts.begin(), screen.shownTexts.end(),
                           [&](const std::string& t) { return cp936ToUtf8(t).find(utf8) != std::string::npos; });
    }
    std::string panel(int n) { return cp936ToUtf8(screen.status()[n].text); }
    std::string memo() { return cp936ToUtf8(screen.memo().text()); }

    static std::string lines(int count, const std::string& line) {
        std::string s;
        for (int i = 0; i < count; ++i) s += line + "\r\n";
        return s;
    }

    TempFolder folder;
    Survey survey;
    RecordingScreen screen;
    ScriptedBoxes boxes;
};

TEST_F(CommandTexts, ChoosingTheLogShowsTheTipsAndThePhotoCount) {
    boxes.choose(folder.write("flight.log", "CAM, 1\r\n").string());
    chooseLog(survey, screen, boxes);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(cp936ToUtf8(boxes.shown[0].caption), "提示");
    const std::string& tips = boxes.shown[0].text;
    EXPECT_EQ(std::count(tips.begin(), tips.end(), '\r'), 5);  // six lines, joined by CR
    EXPECT_EQ(tips.find('\n'), std::string::npos);
    EXPECT_EQ(cp936ToUtf8(tips.substr(0, tips.find('\r'))), "1)确认照片文件和日志文件在同一个目录中");
    EXPECT_EQ(panel(4), "总0图");
    EXPECT_EQ(screen.status()[4].text, "\xD7\xDC" "0\xCD\xBC");  // the code page's bytes
    EXPECT_EQ(boxes.shown[0].caption, "\xCC\xE1\xCA\xBE");
}

TEST_F(CommandTexts, TheFastReadWithoutALogSaysSo) {
    fastRead(survey, screen, "CAM");
    EXPECT_TRUE(shown("系统正在读取数据，请稍后..."));
    EXPECT_EQ(memo(), "系统正在读取数据，请稍后...\r\n尚未选定日志文件！\r\n");
}

TEST_F(CommandTexts, TheFastReadCountsItsLines) {
    survey.LogFileName = folder.write("flight.log", lines(100000, "GPS, 1")).string();
    fastRead(survey, screen, "CAM");
    EXPECT_TRUE(shown("已经处理完第100000行"));
    EXPECT_EQ(panel(0), "100000/0");
}

TEST_F(CommandTexts, TheExtractionShowsItsProgressAndItsTotal) {
    for (int n = 1; n <= FieldFlags::kCount; ++n) survey.CamSetV[n] = 1;
    screen.memo().setText(lines(12, "CAM, 1, 2"));
    extractPos(survey, screen);
    EXPECT_TRUE(shown("系统正在处理，请稍后..."));
    EXPECT_TRUE(shown("处理完第0行."));
    EXPECT_EQ(panel(0), "处理完总12行.");
}

TEST_F(CommandTexts, ThePairingShowsItsProgress) {
    folder.write("IMG_0001.JPG", "jpeg");
    survey.LogDir = folder.dir();
    screen.memo().setText(lines(2, "CAM, 1"));
    addPhotoNames(survey, screen);
    EXPECT_TRUE(shown("系统正在处理，请稍后..."));
    EXPECT_TRUE(shown("处理第0行.."));
}

TEST_F(CommandTexts, SavingConfirmsWithThePath) {
    survey.ExeDir = folder.path().string();
    screen.memo().setText("CAM, 1\r\n");
    saveResult(survey, screen, boxes);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(cp936ToUtf8(boxes.shown[0].text), "文件已经存盘" + folder.path().string() + "/P_Morvane.txt");
    EXPECT_EQ(cp936ToUtf8(boxes.shown[0].caption), "提示");
}

// With English shown, the boxes and the panels speak English; the working text's wait and
// progress lines, which may end up in a saved file, stay Chinese.
TEST_F(CommandTexts, UnderEnglishTheBoxesAndPanelsAreEnglishAndTheTextsLinesChinese) {
    const ShownLanguage english(Language::English);
    boxes.choose(folder.write("flight.log", "CAM, 1, 2\r\n").string());
    chooseLog(survey, screen, boxes);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(cp936ToUtf8(boxes.shown[0].caption), "Note");
    EXPECT_FALSE(hasCjk(cp936ToUtf8(boxes.shown[0].text))) << cp936ToUtf8(boxes.shown[0].text);
    EXPECT_EQ(panel(4), "0 photos");

    fastRead(survey, screen, "CAM");
    EXPECT_TRUE(shown("系统正在读取数据，请稍后..."));
    EXPECT_EQ(memo(), "CAM, 1, 2\r\n");

    for (int n = 1; n <= FieldFlags::kCount; ++n) survey.CamSetV[n] = 1;
    screen.memo().setText(lines(12, "CAM, 1, 2"));
    extractPos(survey, screen);
    EXPECT_TRUE(shown("系统正在处理，请稍后..."));
    EXPECT_TRUE(shown("处理完第0行."));
    EXPECT_EQ(panel(0), "12 lines processed.");

    survey.ExeDir = folder.path().string();
    saveResult(survey, screen, boxes);
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(cp936ToUtf8(boxes.shown[1].text), "File saved: " + folder.path().string() + "/P_Morvane.txt");
}

TEST_F(CommandTexts, UnderEnglishTheFastReadWithoutALogStillWritesItsLinesInChinese) {
    const ShownLanguage english(Language::English);
    fastRead(survey, screen, "CAM");
    EXPECT_EQ(memo(), "系统正在读取数据，请稍后...\r\n尚未选定日志文件！\r\n");
}

// The whole road, from the log to the saved files: P_Morvane.txt and P_Morvane.ini hold the
// same bytes whichever language the window shows, the wait lines of a text saved halfway
// included.
std::pair<std::string, std::string> savedFilesUnder(Language language) {
    const ShownLanguage shown(language);
    TempFolder folder;
    ScriptedBoxes boxes;
    RecordingScreen screen;
    Survey survey;
    survey.ExeDir = folder.path().string();
    folder.write("IMG_0001.JPG", "jpeg");
    folder.write("IMG_0002.JPG", "jpeg");
    boxes.choose(folder.write("flight.log", "GPS, 9\r\nCAM, 1, 2\r\nCAM, 3, 4\r\n").string());
    LoadCamSetV(survey);
    SaveCamSetV(survey, 1, 1);
    SaveCamSetV(survey, 2, 1);
    chooseLog(survey, screen, boxes);
    fastRead(survey, screen, "CAM");
    extractPos(survey, screen);
    addPhotoNames(survey, screen);
    saveResult(survey, screen, boxes);
    const std::string pos = testing::readBytes(outputFilePath(survey.filesDir()));
    // A text that still holds the read's wait line, saved as it stands.
    Survey none;
    none.ExeDir = survey.ExeDir;
    fastRead(none, screen, "CAM");
    saveResult(none, screen, boxes);
    return {pos + "|" + testing::readBytes(outputFilePath(survey.filesDir())),
            testing::readBytes(settingsFilePath(survey.filesDir()))};
}

TEST(SavedFiles, AreTheSameUnderBothLanguages) {
    const auto chinese = savedFilesUnder(Language::Chinese);
    const auto english = savedFilesUnder(Language::English);
    EXPECT_NE(chinese.first.find("IMG_0002.JPG"), std::string::npos) << chinese.first;
    EXPECT_NE(chinese.first.find(utf8ToCp936("尚未选定日志文件！")), std::string::npos);
    EXPECT_EQ(english.first, chinese.first);
    EXPECT_FALSE(chinese.second.empty());
    EXPECT_EQ(english.second, chinese.second);
}

}  // namespace
}  // namespace morvane
