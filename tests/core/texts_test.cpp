// The core's texts in the two languages: the boxes' and panels' words follow the shown
// language, Chinese exactly as it has always been; the working text's lines stay Chinese.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/platform/codec.h"
#include "core/texts.h"
#include "tests/support/shown_language.h"

namespace morvane {
namespace {

using testing::hasCjk;
using testing::ShownLanguage;

// One row of the table: a text function with its arguments already bound, leaving the language
// open, so that the same call can be checked in both languages.
struct WindowText {
    const char* name;
    std::function<std::string(Language)> text;
    const char* chinese;  // UTF-8, as the window has always shown it
};

// The arguments are picked to reach each form of a text. logDamage is asked for damage alone, for
// damage with undecodable messages, and for the messages alone. countMismatch gets more lines than
// photos (6 - 5 = 1 line repeats a name), fewer (6 - 4 = 2 photos left over) and no photos at all.
const WindowText kWindowTexts[] = {
    {"Tips", [](Language l) { return texts::tips(l); },
     "1)确认照片文件和日志文件在同一个目录中\r  如果不在同一个目录下则加照片名功能数据错\r2)没有照片的也可以处理日志文件\r"
     "3)建议使用快速读取功能读取日志\r4)设置选项可以设置日志中需要提取的数据项\r5)快速读取旁输入框可以选输其他关键词"},
    {"Hint", [](Language l) { return texts::hintCaption(l); }, "提示"},
    {"Saved", [](Language l) { return texts::savedPrefix(l); }, "文件已经存盘"},
    {"ExtractTotal", [](Language l) { return texts::extractTotal(12, l); }, "处理完总12行."},
    {"PhotoTotal", [](Language l) { return texts::photoTotal(3, l); }, "总3图"},
    {"PhotoNames", [](Language l) { return texts::photoNamesWarning({"a.jpg", "b.jpg"}, l); },
     "以下照片名含有代码页936无法表示的字符，POS数据中以“?”代替，这些行将对不上照片文件：\ra.jpg\rb.jpg"},
    {"Damage", [](Language l) { return texts::logDamage(2, 10, 0, l); }, "日志有损坏：跳过了 2 处，共 10 字节"},
    {"DamageAndUndecodable", [](Language l) { return texts::logDamage(2, 10, 3, l); },
     "日志有损坏：跳过了 2 处，共 10 字节；3 条消息的格式无法解码，已略过"},
    {"Undecodable", [](Language l) { return texts::logDamage(0, 0, 1, l); }, "1 条消息的格式无法解码，已略过"},
    {"CutShort", [](Language l) { return texts::logCutShort(l); },
     "日志的最后一行没有行尾，字段也比前一行少：日志可能被截断了，最后一行的数据可能不完整"},
    {"FilesFolder", [](Language l) { return texts::filesFolderNote("/home/u/.config/morvane", l); },
     "程序所在的文件夹不能写入，设置文件P_Morvane.ini和存盘文件P_Morvane.txt改存在：\r/home/u/.config/morvane"},
    {"PositionNote", [](Language l) { return texts::positionNote({{"Lat", 4}, {"Lng", 0}}, l); },
     "所选字段不含位置列 Lat（字段 4）、Lng（格式中没有）：结果中没有这一列的值。可在参数设置中勾选。"},
    {"CountRepeats", [](Language l) { return texts::countMismatch(6, 5, "IMG_0005.JPG", l); },
     "共 6 行，照片 5 张：最后 1 行都将重复最后一张照片的名称 IMG_0005.JPG。漏拍或地面上拍的一张照片会使之后的每张照片配上别的位置。"},
    {"CountUnpaired", [](Language l) { return texts::countMismatch(4, 6, "IMG_0006.JPG", l); },
     "共 4 行，照片 6 张：最后 2 张照片没有对应的行。漏拍或地面上拍的一张照片会使之后的每张照片配上别的位置。"},
    {"CountNoPhotos", [](Language l) { return texts::countMismatch(3, 0, "", l); }, "共 3 行，照片 0 张：没有照片，每行前面只有四个空格。"},
    {"CountQuestion", [](Language l) { return texts::countQuestion(l); },
     "要按拍摄时间配对，请停止，用「核对」(Ctrl+K) 的「按时间配对」。\r\n仍然加照片吗？"},
    {"OverLog", [](Language l) { return texts::cannotSaveOver(texts::SavedOver::Log, l); }, "不能存到日志文件本身："},
    {"OverPhoto", [](Language l) { return texts::cannotSaveOver(texts::SavedOver::Photo, l); }, "不能存到照片上："},
    {"OverSettings", [](Language l) { return texts::cannotSaveOver(texts::SavedOver::Settings, l); }, "不能存到设置文件上："},
    {"OverProgram", [](Language l) { return texts::cannotSaveOver(texts::SavedOver::Program, l); }, "不能存到程序文件上："},
    {"OverReadFile", [](Language l) { return texts::cannotSaveOver(texts::SavedOver::ReadFile, l); }, "不能存到本次读取的文件上："},
    {"ColumnNote", [](Language l) { return texts::columnChoiceNote({"Foo", "Bar"}, {{"R", "Roll", 21}, {"Yaw", "Yaw", 22}}, l); },
     "日志的格式中没有 Foo, Bar。 R（Roll）是字段 21，没有勾选框（可在 P_Morvane.ini 中设 CamSetV_21=1）。 Yaw 是字段 22，没有勾选框（可在 "
     "P_Morvane.ini 中设 CamSetV_22=1）。"},
    // Its Chinese is new: it was English in both.
    {"NotBinaryLog", [](Language l) { return texts::notBinaryLog(l); }, "不是可读的二进制日志：开头不是描述FMT消息本身的那条FMT消息"},
};

class WindowTexts : public ::testing::TestWithParam<WindowText> {};

TEST_P(WindowTexts, ChineseAsEverAndEnglishWithoutAChineseCharacter) {
    // The functions return code page 936 bytes while the table is in UTF-8, so the result is
    // converted before it is compared.
    EXPECT_EQ(cp936ToUtf8(GetParam().text(Language::Chinese)), GetParam().chinese);
    const std::string english = cp936ToUtf8(GetParam().text(Language::English));
    // Needed beside the next check: an empty text has no Chinese character either and would pass
    // it.
    EXPECT_FALSE(english.empty());
    EXPECT_FALSE(hasCjk(english)) << english;
}

// The row's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Table, WindowTexts, ::testing::ValuesIn(kWindowTexts),
                         [](const auto& info) { return std::string(info.param.name); });

// The code page's own bytes, as they have always been.
TEST(ChineseTexts, KeepTheirBytes) {
    // These calls name no language, and the test sets none up, so they also show that the texts
    // come out in Chinese then. Comparing raw bytes keeps the converter out of the check.
    EXPECT_EQ(texts::hintCaption(), "\xCC\xE1\xCA\xBE");
    EXPECT_EQ(texts::savedPrefix(), "\xCE\xC4\xBC\xFE\xD2\xD1\xBE\xAD\xB4\xE6\xC5\xCC");
    // The literal is split because a hex escape takes every hex digit that follows: unsplit, the 0
    // would be read as part of \xDC. The same holds for 12345 and for the 3 further down.
    EXPECT_EQ(texts::photoTotal(0), "\xD7\xDC" "0\xCD\xBC");
    EXPECT_EQ(texts::extractTotal(12345), "\xB4\xA6\xC0\xED\xCD\xEA\xD7\xDC" "12345\xD0\xD0.");
    EXPECT_EQ(texts::logDamage(2, 10, 3),
              "\xC8\xD5\xD6\xBE\xD3\xD0\xCB\xF0\xBB\xB5\xA3\xBA\xCC\xF8\xB9\xFD\xC1\xCB 2 \xB4\xA6\xA3\xAC\xB9\xB2 10 "
              "\xD7\xD6\xBD\xDA\xA3\xBB" "3 \xCC\xF5\xCF\xFB\xCF\xA2\xB5\xC4\xB8\xF1\xCA\xBD\xCE\xDE\xB7\xA8\xBD\xE2\xC2"
              "\xEB\xA3\xAC\xD2\xD1\xC2\xD4\xB9\xFD");
    // With nothing to report the text is empty, not a sentence with zeros in it.
    EXPECT_EQ(texts::logDamage(0, 0, 0), "");
}

// English counts: one photo, one line, one place.
TEST(EnglishTexts, CountInTheSingularForOne) {
    EXPECT_EQ(texts::photoTotal(1, Language::English), "1 photo");
    EXPECT_EQ(texts::photoTotal(0, Language::English), "0 photos");
    // 11 ends in the digit 1 but is plural, which rules out a test on the last digit; 0 is plural
    // as well.
    EXPECT_EQ(texts::photoTotal(11, Language::English), "11 photos");
    EXPECT_EQ(texts::extractTotal(1, Language::English), "1 line processed.");
    // One line more than photos: 2 - 1 = 1, so both "1 photo" and "1 line" must be singular while
    // "2 lines" stays plural.
    EXPECT_EQ(texts::countMismatch(2, 1, "P1.JPG", Language::English),
              "2 lines, 1 photo: the last photo's name, P1.JPG, will be repeated in the last 1 line. One missed shot, or one "
              "photo taken on the ground, gives every photo after it another photo's position.");
    // Place, byte and message are each counted separately, so all three are set to one here.
    EXPECT_EQ(texts::logDamage(1, 1, 1, Language::English),
              "The log is damaged: 1 place skipped, 1 byte in all; 1 message with a format that cannot be decoded: left out");
}

// The lines that stand in the working text, which may be saved: Chinese under English too.
TEST(WorkingTextLines, StayChineseUnderEnglish) {
    // Lives until the end of the test, so that the calls below are made with English as the shown
    // language. They take no language argument; an equal Chinese text shows that they do not
    // follow the setting.
    const ShownLanguage english(Language::English);
    EXPECT_EQ(cp936ToUtf8(texts::waitReading()), "系统正在读取数据，请稍后...");
    EXPECT_EQ(cp936ToUtf8(texts::noLogChosen()), "尚未选定日志文件！");
    EXPECT_EQ(cp936ToUtf8(texts::waitProcessing()), "系统正在处理，请稍后...");
    // A large number is written without separators between its digits. The three progress lines
    // also end differently, with no full stop, one and two, and the comparison holds them to that.
    EXPECT_EQ(cp936ToUtf8(texts::readProgress(100000)), "已经处理完第100000行");
    EXPECT_EQ(cp936ToUtf8(texts::extractProgress(0)), "处理完第0行.");
    EXPECT_EQ(cp936ToUtf8(texts::pairProgress(1)), "处理第1行..");
}

}  // namespace
}  // namespace morvane
