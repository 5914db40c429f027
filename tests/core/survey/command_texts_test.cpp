// The system's own texts as the commands show them: on the screen while they run, in the
// status panels and in the boxes, read back from code page 936.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/platform/codec.h"
#include "core/survey/commands.h"
#include "tests/support/recording_screen.h"
#include "tests/support/references.h"
#include "tests/support/temp_folder.h"

namespace morvane {
namespace {

using testing::RecordingScreen;
using testing::ScriptedBoxes;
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

}  // namespace
}  // namespace morvane
