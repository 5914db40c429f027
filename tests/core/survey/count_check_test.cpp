// The count check before "加照片": the numbers it compares and the texts it says.
#include <gtest/gtest.h>

#include "core/survey/count_check.h"
#include "core/platform/codec.h"
#include "tests/support/temp_folder.h"

namespace morvane {
namespace {

using testing::TempFolder;

// CR LF counts as one break, and a lone CR or LF as one each. A final break opens no further line,
// but text after the last break is a line of its own: "a\rb\nc\r\nd" gives a, b, c and d.
TEST(CountCheck, LinesByTheSplitRule) {
    EXPECT_EQ(countLines(""), 0);
    EXPECT_EQ(countLines("a"), 1);
    EXPECT_EQ(countLines("a\r\n"), 1);
    EXPECT_EQ(countLines("a\r\n\r\n"), 2);
    EXPECT_EQ(countLines("a\rb\nc\r\nd"), 4);
    EXPECT_EQ(countLines("\r\n"), 1);
}

TEST(CountCheck, PhotosAsThePairingTakesThem) {
    TempFolder folder;
    folder.write("IMG_2.JPG");
    folder.write("img_1.jpg");
    folder.write("notes.txt");
    folder.mkdir("dir.jpg");  // a folder is passed over
    Survey survey;
    survey.LogDir = folder.dir();
    const PairingCount c = countForPairing(survey, "a\r\nb\r\nc\r\n");
    EXPECT_EQ(c.lines, 3);
    EXPECT_EQ(c.photos, 2);
    // Upper and lower case sort alike. In byte order "IMG_2.JPG" would come before "img_1.jpg",
    // and the last photo would be the other one.
    EXPECT_EQ(c.lastPhoto, "IMG_2.JPG");
    // A folder that does not exist counts as zero photos and does not throw.
    survey.LogDir = folder.dir() + "missing/";
    EXPECT_EQ(countForPairing(survey, "").photos, 0);
}

struct TextCase {
    const char* name;
    int64_t lines, photos;
    const char* text;  // UTF-8, "" when the counts agree
};

class MismatchTexts : public ::testing::TestWithParam<TextCase> {};

TEST_P(MismatchTexts, SayBothNumbersAndTheOutcome) {
    const auto text = countMismatchText({GetParam().lines, GetParam().photos, "P7.jpg"});
    // An empty expected text stands for no message at all, which is nullopt and not an empty
    // string.
    if (*GetParam().text == '\0')
        EXPECT_FALSE(text.has_value());
    else
        EXPECT_EQ(cp936ToUtf8(text.value()), GetParam().text);
}

// The number in each outcome is the difference of the counts, 1000 - 999 = 1 or 7 - 3 = 4. Zero
// photos has its own wording, as there is no last name to repeat.
INSTANTIATE_TEST_SUITE_P(
    Counts, MismatchTexts,
    ::testing::Values(
        TextCase{"equal", 7, 7, ""}, TextCase{"bothZero", 0, 0, ""},
        TextCase{"moreLines", 1000, 999,
                 "共 1000 行，照片 999 张：最后 1 行都将重复最后一张照片的名称 P7.jpg。"
                 "漏拍或地面上拍的一张照片会使之后的每张照片配上别的位置。"},
        TextCase{"morePhotos", 3, 7,
                 "共 3 行，照片 7 张：最后 4 张照片没有对应的行。漏拍或地面上拍的一张照片会使之后的每张照片配上别的位置。"},
        TextCase{"noPhotos", 2, 0,
                 "共 2 行，照片 0 张：没有照片，每行前面只有四个空格。"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CountCheck, QuestionFollowsTheText) {
    EXPECT_EQ(cp936ToUtf8(countQuestionText(utf8ToCp936("共"))), "共\r\n\r\n要按拍摄时间配对，请停止，用「核对」(Ctrl+K) 的「按时间配对」。\r\n仍然加照片吗？");
}

}  // namespace
}  // namespace morvane
