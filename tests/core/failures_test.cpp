#include <gtest/gtest.h>

#include <functional>

#include "core/error_texts.h"
#include "core/failures.h"
#include "core/platform/codec.h"
#include "tests/support/shown_language.h"

namespace morvane {
namespace {

struct MessageCase {
    int code;
    const char* message;
};

class InOutMessage : public ::testing::TestWithParam<MessageCase> {};

TEST_P(InOutMessage, ComesFromTheCode) {
    const EInOutError e(GetParam().code);
    EXPECT_EQ(e.message(), GetParam().message);
    EXPECT_STREQ(e.what(), GetParam().message);
    EXPECT_EQ(e.code(), GetParam().code);
}

// The codes without a text of their own.
INSTANTIATE_TEST_SUITE_P(Table, InOutMessage,
                         ::testing::Values(MessageCase{32, "I/O error 32"}, MessageCase{1, "I/O error 1"},
                                           MessageCase{0, "I/O error 0"}, MessageCase{10003, "I/O error 10003"},
                                           MessageCase{1117, "I/O error 1117"}));

TEST(InOutMessages, ComeFromTheOneTable) {
    for (const InOutText& t : kInOutTexts) {
        const EInOutError e(t.code);
        EXPECT_EQ(e.message(), t.text);
        EXPECT_EQ(e.code(), t.code);
    }
}

TEST(Failures, OtherKindsCarryTheirFixedMessages) {
    EXPECT_EQ(EFCreateError("/opt/m/P_Morvane.txt").message(), std::string(kCannotCreateFile) + "/opt/m/P_Morvane.txt");
    EXPECT_EQ(EWriteError().message(), kStreamWriteError);
    EXPECT_EQ(EIniFileException("/opt/m/P_Morvane.ini").message(), std::string(kUnableToWriteTo) + "/opt/m/P_Morvane.ini");
}

// The error box names a file in the code page ("?" where it has no character); the native
// path stays with the failure, so that the command line can name the file as given.
TEST(Failures, ThatNameAFileKeepItsNativePath) {
    const EFCreateError e("/out/结果😀.txt");
    EXPECT_EQ(e.message(), std::string(kCannotCreateFile) + "/out/\xBD\xE1\xB9\xFB?.txt");
    EXPECT_EQ(e.nativePath(), "/out/结果😀.txt");
    EXPECT_EQ(e.textNaming("x.txt"), std::string(kCannotCreateFile) + "x.txt");
}

TEST(Failures, AreCaughtAsFailure) {
    try {
        throw EInOutError(2);
    } catch (const Failure& f) {
        EXPECT_EQ(f.message(), inOutErrorMessage(2));
    }
}

TEST(Failures, TheFileGoesOnASecondLineAfterTheFullStop) {
    EInOutError e(2);
    EXPECT_EQ(e.file(), "");
    e.setFile("/data/f.log");
    EXPECT_EQ(errorBoxText(e.message(), e.file()), "File not found.\r\n/data/f.log");
    EXPECT_EQ(errorBoxText("Stop!", "/data/f.log"), "Stop!\r\n/data/f.log");
    EXPECT_EQ(errorBoxText("Done.", ""), "Done.");
}

// Our own failures that the window shows speak its language; the command line's text is
// the English whatever the language, and the system's texts are the same in both.
struct LanguageCase {
    const char* name;
    std::function<Failure()> make;
    const char* chinese;  // the window's, UTF-8
    const char* english;  // the window's under English and the command line's always
};

const LanguageCase kLanguageCases[] = {
    {"Keyword", [] { return EKeywordError(); }, "关键词含有代码页936无法表示的字符",
     "The keyword holds a character that code page 936 cannot represent"},
    {"FolderList", [] { return EFolderListError("/data/飞行"); }, "无法列出照片文件夹 /data/飞行",
     "Cannot list the photo folder /data/飞行"},
    {"ProgramFolder", [] { return EProgramFolderError("/proc/self/exe: No such file or directory"); },
     "找不到程序所在的文件夹：/proc/self/exe: No such file or directory",
     "Cannot find the program's folder: /proc/self/exe: No such file or directory"},
    {"CreateFile", [] { return EFCreateError("/out/P_Morvane.txt"); }, "Cannot create file /out/P_Morvane.txt",
     "Cannot create file /out/P_Morvane.txt"},
    {"WriteError", [] { return EWriteError(); }, "Stream write error", "Stream write error"},
    {"IniFile", [] { return EIniFileException("/opt/m/P_Morvane.ini"); }, "Unable to write to /opt/m/P_Morvane.ini",
     "Unable to write to /opt/m/P_Morvane.ini"},
    {"InOut", [] { return EInOutError(5); }, "File access denied", "File access denied"},
    {"InOutNumber", [] { return EInOutError(32); }, "I/O error 32", "I/O error 32"},
};

class FailureLanguage : public ::testing::TestWithParam<LanguageCase> {};

TEST_P(FailureLanguage, TheWindowsTextFollowsTheShownLanguageTheCommandLinesStays) {
    const Failure chinese = GetParam().make();
    EXPECT_EQ(cp936ToUtf8(chinese.message()), GetParam().chinese);
    EXPECT_EQ(cp936ToUtf8(chinese.commandLineMessage()), GetParam().english);
    const testing::ShownLanguage shown(Language::English);
    const Failure english = GetParam().make();
    EXPECT_EQ(cp936ToUtf8(english.message()), GetParam().english);
    EXPECT_EQ(cp936ToUtf8(english.commandLineMessage()), GetParam().english);
}

INSTANTIATE_TEST_SUITE_P(Table, FailureLanguage, ::testing::ValuesIn(kLanguageCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A file failure names the file as the command line gives it in the command line's words.
TEST(FailureLanguage, AFileFailureNamesTheFileInTheCommandLinesWords) {
    const EFolderListError e("/data/f");
    EXPECT_EQ(e.textNaming("photos"), std::string(kCannotListFolder) + "photos");
}

// The error box adds "." when the last character sorts above "." as unsigned bytes; a
// double-byte last character always does.
struct FullStopCase {
    const char* name;
    std::string message;
    std::string shown;
};

class FullStopRule : public ::testing::TestWithParam<FullStopCase> {};

TEST_P(FullStopRule, GivesTheBoxText) { EXPECT_EQ(errorBoxText(GetParam().message), GetParam().shown); }

INSTANTIATE_TEST_SUITE_P(
    Table, FullStopRule,
    ::testing::Values(
        FullStopCase{"Letter", "File not found", "File not found."}, FullStopCase{"Digit", "I/O error 32", "I/O error 32."},
        FullStopCase{"FullStop", "Done.", "Done."}, FullStopCase{"Bang", "Stop!", "Stop!"},
        FullStopCase{"Paren", "(x)", "(x)"}, FullStopCase{"Question", "Why?", "Why?."},
        FullStopCase{"Colon", "Path:", "Path:."}, FullStopCase{"Blank", "Ends ", "Ends "},
        FullStopCase{"Comma", "a,", "a,"}, FullStopCase{"Minus", "a-", "a-"}, FullStopCase{"Slash", "a/", "a/."},
        FullStopCase{"Empty", "", ""},
        // "文件图" in code page 936.
        FullStopCase{"Chinese", "\xCE\xC4\xBC\xFE\xCD\xBC", "\xCE\xC4\xBC\xFE\xCD\xBC."},
        // A full-width "！" is one double-byte character, not the ASCII "!".
        FullStopCase{"FullWidthBang", "\xA3\xA1", "\xA3\xA1."},
        // A lead byte makes the next byte its trail, even a low one: the pair counts as greater.
        FullStopCase{"LeadThenLowByte", "a\x81!", "a\x81!."}, FullStopCase{"LeadThenDot", "a\x81.", "a\x81.."},
        // A pair earlier in the text does not make a final ASCII byte double-byte.
        FullStopCase{"PairThenBang", "\xCD\xBC!", "\xCD\xBC!"},
        // A lone lead byte at the very end is a single byte above ".".
        FullStopCase{"LoneLeadAtEnd", "a\x81", "a\x81."},
        FullStopCase{"HighSingleByte", "a\x80", "a\x80."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane
