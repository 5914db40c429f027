/*
 * Tests the extraction of selected comma-separated fields from log lines, each written with a
 * comma after it. Single lines go through the command and through a reference that splits the line
 * into a field array, and the two must agree on tables and on random input. Whole texts run
 * against a recording screen, which shows the resulting text, the total in panel 0 and each text
 * displayed on the way. Fields are numbered from 0, and flags exist for 1 to 20, so the text
 * before the first comma is never output.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "core/survey/commands.h"
#include "core/platform/codec.h"
#include "core/survey/field_flag_table.h"
#include "core/texts.h"
#include "tests/support/extraction_command.h"
#include "tests/support/recording_screen.h"
#include "tests/support/references.h"

namespace morvane {
namespace {

using testing::RecordingScreen;

// Built from the settings table, so the expected outputs below depend on its defaults: fields 5,
// 6, 7, 10, 11 and 12 are on.
FieldFlags defaultFlags() {
    FieldFlags flags;
    for (const FieldFlagSetting& flag : kFieldFlags) flags[flag.number] = flag.defaultValue;
    return flags;
}

using testing::extractLine;

// The command's own path (the in-place line scan) on one line.
std::string extractFast(const std::string& line, const FieldFlags& flags) {
    std::string out = testing::extractionOfLine(line, flags);
    // Takes off one line end at most, so that the result compares with extractLine, which returns
    // the line without it.
    if (out.size() >= 2 && out.compare(out.size() - 2, 2, "\r\n") == 0) out.resize(out.size() - 2);
    return out;
}

// Runs the command on text with flags; returns the screen.
RecordingScreen runExtraction(const std::string& text, const FieldFlags& flags) {
    Survey survey;
    survey.CamSetV = flags;
    RecordingScreen screen;
    screen.memo().setText(text);
    extractPos(survey, screen);
    return screen;
}

struct ExtractCase {
    const char* name;
    std::string line;
    std::string output;
};

class ExtractWithDefaults : public ::testing::TestWithParam<ExtractCase> {};

TEST_P(ExtractWithDefaults, GivesTheOutputLine) {
    const ExtractCase& c = GetParam();
    EXPECT_EQ(extractLine(c.line, defaultFlags()), c.output);
    EXPECT_EQ(extractFast(c.line, defaultFlags()), c.output);
    // The third route runs the whole command on the line as a text of its own, where the line end
    // must come back as CR LF.
    RecordingScreen screen = runExtraction(c.line + "\r\n", defaultFlags());
    EXPECT_EQ(screen.memo().text(), c.output + "\r\n");
}

// In SecondRun the input is an earlier output: f5 is now field 0 and f12 is field 5, so only
// "f12," is left. The full-width comma is the bytes A3 AC, neither of which is the comma byte 2C,
// so it separates nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, ExtractWithDefaults,
    ::testing::Values(
        ExtractCase{"SpacesKept", "CAM, f1, f2, f3, f4, f5, f6, f7, f8, f9, f10, f11, f12",
                    " f5, f6, f7, f10, f11, f12,"},
        ExtractCase{"EmptyFieldLeavesNoComma", "CAM,f1,f2,f3,f4,f5,,f7,f8,f9,f10,f11,f12", "f5,f7,f10,f11,f12,"},
        ExtractCase{"ShortLine", "CAM,f1,f2,f3,f4,f5,f6,f7", "f5,f6,f7,"},
        ExtractCase{"TooShortForAny", "CAM,f1,f2,f3", ""}, ExtractCase{"NoComma", "Memo1", ""},
        ExtractCase{"EmptyLine", "", ""}, ExtractCase{"SecondRun", "f5,f6,f7,f10,f11,f12,", "f12,"},
        ExtractCase{"FullWidthCommaIsText", "CAM,1,2,3,4,a\xA3\xAC" "b,6,7", "a\xA3\xAC" "b,6,7,"},
        ExtractCase{"ThirtyFields",
                    "CAM,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22,23,24,25,26,27,28,29",
                    "5,6,7,10,11,12,"},
        ExtractCase{"ThreeHundredCommas", "CAM,1,2,3,4,5,6,7,8,9,10,11,12" + std::string(300, ','),
                    "5,6,7,10,11,12,"}),
    [](const auto& info) { return std::string(info.param.name); });

// The scan must give what the 255-field array gives, for any line and any flags.
TEST(FastFieldPath, AgreesWithTheFieldArrayOnRandomLines) {
    // The fixed seed makes each run draw the same lines, so a failure can be repeated.
    std::mt19937 rng(20261222);
    // The length 14 takes in the literal's closing NUL as the last character. The four commas make
    // separators, and with them empty fields, frequent.
    const std::string alphabet = std::string(",,,,a b-1.\xA3\xAC\t", 14);
    // 1 stands twice to be drawn more often; 2 and -1 must select nothing, just like 0.
    const int32_t flagValues[] = {0, 1, 1, 2, -1};
    for (int round = 0; round < 20000; ++round) {
        FieldFlags flags;
        for (int n = 1; n <= 20; ++n) flags[n] = flagValues[rng() % 5];
        // Some lines carry more than 254 commas, past the array's last element.
        const size_t len = rng() % 8 == 0 ? rng() % 2000 : rng() % 60;
        std::string line;
        for (size_t k = 0; k < len; ++k) line += alphabet[rng() % alphabet.size()];
        // The alphabet holds a NUL, which the working text drops before the command sees it.
        std::string held = line;
        std::erase(held, '\0');
        ASSERT_EQ(extractFast(line, flags), extractLine(held, flags)) << "line «" << line << "»";
    }
}

TEST(FastFieldPath, AgreesWithTheFieldArrayOnTheSplitTable) {
    // The literal is split after \xAC because the b would otherwise be read as a further hex
    // digit. In the last line the x is field 300, beyond the array's end.
    const std::string lines[] = {"CAM,f1,f2", "CAM, f1, f2", ",f1,f2", "CAM,f1,f2,", "CAM,,f2", ",,", "CAM", "",
                                 "a-b,c", "a\xA3\xAC" "b,c", std::string(300, ',') + "x"};
    FieldFlags all;
    for (int n = 1; n <= 20; ++n) all[n] = 1;
    for (const std::string& line : lines) {
        EXPECT_EQ(extractFast(line, all), extractLine(line, all)) << "line «" << line << "»";
        EXPECT_EQ(extractFast(line, defaultFlags()), extractLine(line, defaultFlags())) << "line «" << line << "»";
    }
}

TEST(FastFieldPath, EachSingleFlagPicksItsField) {
    const std::string line = "f0,f1,f2,f3,f4,f5,f6,f7,f8,f9,f10,f11,f12,f13,f14,f15,f16,f17,f18,f19,f20,f21";
    for (int n = 1; n <= 20; ++n) {
        FieldFlags flags;
        flags[n] = 1;
        // The field's number is in its text, so a neighbour picked by mistake shows up. f0 and f21
        // lie just outside the flags' range.
        EXPECT_EQ(extractFast(line, flags), "f" + std::to_string(n) + ",");
        EXPECT_EQ(extractLine(line, flags), "f" + std::to_string(n) + ",");
    }
}

TEST(Extraction, FlagsThatAreNotExactlyOneSelectNothing) {
    FieldFlags flags;
    for (int n = 1; n <= 20; ++n) flags[n] = n % 2 == 0 ? 2 : -7;
    RecordingScreen screen = runExtraction("CAM,1,2,3,4,5\r\nCAM,6\r\n\r\n", flags);
    // A line with no selected field still gives its CR LF, so the number of lines stays the same
    // and the total counts all three.
    EXPECT_EQ(screen.memo().text(), "\r\n\r\n\r\n");
    EXPECT_EQ(screen.status()[0].text, texts::extractTotal(3));
}

TEST(Extraction, EmptyTextGivesEmptyTextAndZeroLines) {
    RecordingScreen screen = runExtraction("", defaultFlags());
    EXPECT_EQ(screen.memo().text(), "");
    EXPECT_EQ(screen.status()[0].text, utf8ToCp936("处理完总0行."));
    ASSERT_EQ(screen.shownTexts.size(), 1u);
    EXPECT_EQ(screen.shownTexts[0], texts::waitProcessing() + "\r\n");
}

TEST(Extraction, ThreeLinesShowOneProgressLineThatIsGoneAfterwards) {
    Survey survey;
    survey.CamSetV = defaultFlags();
    RecordingScreen screen;
    // One LF, one lone CR and one line without an end: all three come out with CR LF.
    screen.memo().setText("CAM,1,2,3,4,5\nx\rlast line without break");
    const int32_t widthBefore = screen.status()[0].width;
    extractPos(survey, screen);
    EXPECT_EQ(screen.memo().text(), "5,\r\n\r\n\r\n");
    EXPECT_EQ(screen.status()[0].text, utf8ToCp936("处理完总3行."));
    EXPECT_EQ(screen.status()[0].width, widthBefore);
    const std::string wait = texts::waitProcessing() + "\r\n";
    EXPECT_EQ(screen.shownTexts,
              (std::vector<std::string>{wait, wait + utf8ToCp936("处理完第0行.\r\n")}));
}

TEST(Extraction, ProgressLinesForLinesZeroAndTenThousand) {
    // Progress is shown for line numbers counted from 0, so 10001 lines are the fewest that reach
    // number 10000.
    std::string text;
    for (int i = 0; i < 10001; ++i) text += "CAM,1,2,3,4," + std::to_string(i) + "\r\n";
    RecordingScreen screen = runExtraction(text, defaultFlags());
    const std::string wait = texts::waitProcessing() + "\r\n";
    const std::string first = wait + utf8ToCp936("处理完第0行.\r\n");
    EXPECT_EQ(screen.shownTexts,
              (std::vector<std::string>{wait, first, first + utf8ToCp936("处理完第10000行.\r\n")}));
    EXPECT_EQ(screen.status()[0].text, texts::extractTotal(10001));
    EXPECT_EQ(screen.memo().text().substr(0, 9), "0,\r\n1,\r\n2");
    // Each line is its number's digits plus 3 bytes for the comma and CR LF: 10 lines of 4, 90 of
    // 5, 900 of 6, 9000 of 7 and one of 8, together 68898.
    EXPECT_EQ(screen.memo().text().size(), 10u * 4 + 90 * 5 + 900 * 6 + 9000 * 7 + 8);
}

TEST(Extraction, LinesOverAMegabyte) {
    const std::string big(1u << 20, 'v');
    // The first line has a kept field of 1 MiB, the second a dropped field 0 of 3 MiB, so both
    // long copies and long skips are covered.
    const std::string text = "CAM,1,2,3,4," + big + ",6\r\n" + std::string(3u << 20, 'w') + ",a,b,c,d,e\r\n";
    RecordingScreen screen = runExtraction(text, defaultFlags());
    EXPECT_EQ(screen.memo().text(), big + ",6,\r\ne,\r\n");
}

}  // namespace
}  // namespace morvane
