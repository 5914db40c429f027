/*
 * Drives the chooseLog command with scripted answers and checks the survey and the status panels
 * after each click. A click shows a box of tips, opens the file dialog, and on a choice stores the
 * log's path and folder and counts the photos in that folder. Panels 1 to 4 then show the folder,
 * the log, the first photo and the photo count, each 7 units wide per byte of text. The answer
 * must be scripted with choose or cancel before the click. The survey and screen live on between
 * clicks, which the tests of repeated use depend on.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <utility>

#include "core/survey/commands.h"
#include "core/platform/codec.h"
#include "tests/support/temp_folder.h"
#include "tests/support/references.h"

namespace morvane {
namespace {

class LogChoice : public ::testing::Test {
protected:
    void click() { chooseLog(survey, screen, boxes); }
    const StatusPanel& panel(int i) { return screen.status()[i]; }
    // A panel's text and width, compared in one.
    using Shown = std::pair<std::string, int32_t>;
    // Copies the panel's present values, so a result does not change with later clicks.
    Shown shown(int i) { return {panel(i).text, panel(i).width}; }

    testing::TempFolder tmp;
    Survey survey;
    MemoryScreen screen;
    testing::ScriptedBoxes boxes;
};

TEST_F(LogChoice, ShowsTheTipsFirstEveryTime) {
    boxes.cancel();
    click();
    click();
    ASSERT_EQ(boxes.shown.size(), 2u);
    EXPECT_EQ(boxes.dialogs, 2);
    // A lone CR parts the lines of the tips, and none follows the last line.
    const std::string tips = utf8ToCp936(
        "1)确认照片文件和日志文件在同一个目录中\r"
        "  如果不在同一个目录下则加照片名功能数据错\r"
        "2)没有照片的也可以处理日志文件\r"
        "3)建议使用快速读取功能读取日志\r"
        "4)设置选项可以设置日志中需要提取的数据项\r"
        "5)快速读取旁输入框可以选输其他关键词");
    for (const auto& s : boxes.shown) {
        EXPECT_EQ(s.text, tips);
        EXPECT_EQ(s.caption, "\xCC\xE1\xCA\xBE");  // "提示"
        EXPECT_EQ(s.flags, MB_OK);
    }
}

// With no folder remembered there is nothing to count, so the panels keep their starting widths
// and empty texts. After an earlier choice, a cancel does count again.
TEST_F(LogChoice, CancelAtFirstUseChangesNothing) {
    screen.memo().setText("kept");
    boxes.cancel();
    click();
    EXPECT_EQ(survey.LogFileName, "");
    EXPECT_EQ(survey.LogDir, "");
    EXPECT_EQ(survey.FirstPhotoName, "");
    EXPECT_EQ(survey.PhotoCount, 0);
    const int32_t widths[] = {100, 100, 50, 50, 50};
    for (int i = 0; i < StatusPanels::kCount; ++i) {
        EXPECT_EQ(panel(i).text, "") << i;
        EXPECT_EQ(panel(i).width, widths[i]) << i;
    }
    EXPECT_EQ(screen.memo().text(), "kept");
}

// Both .JPG and .jpg count as photos, and flight.log does not. The name "IMG_0001.JPG" has 12
// bytes, so panel 3 is 7 * 12 = 84 wide.
TEST_F(LogChoice, SetsTheStateAndPanelsOneToFour) {
    tmp.write("flight.log");
    tmp.write("IMG_0001.JPG");
    tmp.write("IMG_0002.jpg");
    const std::string log = tmp.dir() + "flight.log";
    boxes.choose(log);
    screen.memo().setText("untouched");
    screen.status().setText(0, "3/2");
    click();
    EXPECT_EQ(survey.LogFileName, log);
    EXPECT_EQ(survey.LogDir, tmp.dir());
    EXPECT_EQ(survey.FirstPhotoName, "IMG_0001.JPG");
    EXPECT_EQ(survey.PhotoCount, 2);
    EXPECT_EQ(shown(1), Shown(tmp.dir(), static_cast<int32_t>(7 * tmp.dir().size())));
    EXPECT_EQ(shown(2), Shown(log, static_cast<int32_t>(7 * log.size())));
    EXPECT_EQ(shown(3), Shown("IMG_0001.JPG", 84));
    EXPECT_EQ(shown(4), Shown("\xD7\xDC" "2\xCD\xBC", 35));  // "总2图", 5 bytes
    // The log is not read and the working text and panel 0 stay.
    EXPECT_EQ(screen.memo().text(), "untouched");
    EXPECT_EQ(shown(0), Shown("3/2", 100));
}

// Without photos panel 3 shrinks to width 0, but panel 4 still shows its 5 bytes, 35 wide. Its
// literals are split because the digit would otherwise join the hex escape before it.
TEST_F(LogChoice, NoPhotosGiveAnEmptyPanelThreeAndZeroInPanelFour) {
    tmp.write("flight.log");
    boxes.choose(tmp.dir() + "flight.log");
    click();
    EXPECT_EQ(shown(3), Shown("", 0));
    EXPECT_EQ(shown(4), Shown("\xD7\xDC" "0\xCD\xBC", 35));
}

// Two digits make 6 bytes, so the width is 7 * 6 = 42. No log file is written here, as the census
// looks only at the folder.
TEST_F(LogChoice, TwelvePhotosWidenPanelFour) {
    for (int i = 1; i <= 12; ++i) tmp.write("IMG_" + std::to_string(100 + i) + ".JPG");
    boxes.choose(tmp.dir() + "flight.log");
    click();
    EXPECT_EQ(shown(4), Shown("\xD7\xDC" "12\xCD\xBC", 42));
    EXPECT_EQ(survey.FirstPhotoName, "IMG_101.JPG");
}

TEST_F(LogChoice, CancelAfterAChoiceCountsAgainInTheRememberedFolder) {
    tmp.write("IMG_0001.JPG");
    const std::string log = tmp.dir() + "flight.log";
    boxes.choose(log);
    click();
    ASSERT_EQ(survey.PhotoCount, 1);
    // Made after IMG_0001.JPG yet expected as the first photo, so the first is not the oldest. The
    // count going from 1 to 3 shows that the folder is read again despite the cancel.
    tmp.write("IMG_0000.JPG");
    tmp.write("IMG_0002.JPG");
    boxes.cancel();
    click();
    EXPECT_EQ(survey.LogFileName, log);
    EXPECT_EQ(survey.LogDir, tmp.dir());
    EXPECT_EQ(survey.FirstPhotoName, "IMG_0000.JPG");
    EXPECT_EQ(survey.PhotoCount, 3);
    EXPECT_EQ(panel(4).text, "\xD7\xDC" "3\xCD\xBC");
}

TEST_F(LogChoice, ANewChoiceReplacesTheOldCensus) {
    // The new folder lies inside the old one and is empty; the photo in its parent must not be
    // counted.
    const auto other = tmp.mkdir("other");
    tmp.write("IMG_0001.JPG");
    boxes.choose(tmp.dir() + "flight.log");
    click();
    boxes.choose(other.string() + "/second.log");
    click();
    EXPECT_EQ(survey.LogDir, other.string() + "/");
    EXPECT_EQ(survey.FirstPhotoName, "");
    EXPECT_EQ(survey.PhotoCount, 0);
    EXPECT_EQ(shown(3), Shown("", 0));
}

// The log need not exist when it is chosen: its path is stored as given, and the photos beside it
// are counted.
TEST_F(LogChoice, ATypedNameThatDoesNotExistIsTakenLikeAnyOther) {
    tmp.write("a.jpg");
    boxes.choose(tmp.dir() + "no-such.log");
    click();
    EXPECT_EQ(survey.LogFileName, tmp.dir() + "no-such.log");
    EXPECT_EQ(survey.PhotoCount, 1);
}

// A folder that cannot be found is no failure here; it is still stored, and the count is 0.
TEST_F(LogChoice, AMissingFolderGivesAnEmptyCensus) {
    boxes.choose(tmp.dir() + "gone/flight.log");
    click();
    EXPECT_EQ(survey.LogDir, tmp.dir() + "gone/");
    EXPECT_EQ(panel(3).width, 0);
    EXPECT_EQ(panel(4).text, "\xD7\xDC" "0\xCD\xBC");
}

TEST_F(LogChoice, ChineseFolderWidthsCountTwoBytesACharacter) {
    const auto folder = tmp.mkdir("航测");
    // The temporary stream closes at the end of the statement, so the photo is on disk before the
    // click.
    std::ofstream(folder / "照片1.jpg").put('x');
    // The dialog gives the native path; the panels show its code page form, 4 bytes for the
    // two characters.
    boxes.choose(tmp.dir() + "航测/f.log");
    click();
    EXPECT_EQ(survey.LogDir, tmp.dir() + "航测/");
    // The added 5 is 4 bytes for the two characters plus the slash; "f.log" brings panel 2 to 10.
    // The survey keeps the native UTF-8 path, where the same two characters take 6 bytes.
    EXPECT_EQ(shown(1), Shown(tmp.dir() + "\xBA\xBD\xB2\xE2/", static_cast<int32_t>(7 * (tmp.dir().size() + 5))));
    EXPECT_EQ(panel(2).width, static_cast<int32_t>(7 * (tmp.dir().size() + 10)));
    EXPECT_EQ(survey.FirstPhotoName, "照片1.jpg");
    // Two characters of 2 bytes and the 5 bytes of "1.jpg" make 9, so the width is 63.
    EXPECT_EQ(shown(3), Shown("\xD5\xD5\xC6\xAC" "1.jpg", 7 * 9));
}

}  // namespace
}  // namespace morvane
