// The extraction writes its result into the text it reads. Whatever the line ends, the
// field lengths and the flags, it must give what the line-by-line rule gives; the rows
// below are the texts whose CR LF could overtake the unread text in place.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/survey/commands.h"
#include "core/screen.h"
#include "tests/support/references.h"

namespace morvane {
namespace {

using testing::extractText;

// Runs the command as the window would, but on a screen held in memory, and returns the working
// text it leaves.
std::string extracted(const std::string& text, const FieldFlags& flags) {
    Survey survey;
    survey.CamSetV = flags;
    MemoryScreen screen;
    screen.memo().setText(text);
    extractPos(survey, screen);
    return screen.memo().text();
}

FieldFlags allFlags() {
    FieldFlags f;
    for (int n = 1; n <= 20; ++n) f[n] = 1;
    return f;
}

std::string repeated(const std::string& s, int count) {
    std::string r;
    for (int i = 0; i < count; ++i) r += s;
    return r;
}

// The name ends up in the test's name, so it may hold only letters, digits and underscores.
struct TextCase {
    const char* name;
    std::string text;
};

class ExtractionInPlace : public ::testing::TestWithParam<TextCase> {};

TEST_P(ExtractionInPlace, GivesWhatTheLineRuleGives) {
    const FieldFlags all = allFlags();
    EXPECT_EQ(extracted(GetParam().text, all), extractText(GetParam().text, all));
}

// A line grows when its end is a single byte and field 0 is empty: ",x\n" is 3 bytes, its result
// "x,\r\n" is 4. In OvertakenAfterManyLines the first 20 lines shrink from 9 bytes to 6 and leave
// 60 bytes of room, which the growing lines use up after 60 of their 200. The 25000 lines pass the
// progress lines at 10000 and 20000.
INSTANTIATE_TEST_SUITE_P(
    Texts, ExtractionInPlace,
    ::testing::Values(
        TextCase{"EmptyLinesWithLf", repeated("\n", 30)},
        TextCase{"EmptyField0WithLf", repeated(",x\n", 30)},
        TextCase{"EmptyField0WithCr", repeated(",xyz\r", 30)},
        TextCase{"LfCrPairs", repeated("a\n\r", 30)},
        TextCase{"OvertakenAfterManyLines", repeated("CAM,1,2\r\n", 20) + repeated(",x\n", 200) + "CAM,3,4\r\n"},
        TextCase{"OvertakenAcrossAProgressLine", repeated(",v\n", 25000)},
        TextCase{"LastLineWithoutBreak", ",a,b,c"},
        TextCase{"SingleComma", ","},
        TextCase{"LongFieldsLastWithoutBreak", repeated(std::string(40, 'f') + ",", 25) + std::string(70, 'g')},
        TextCase{"FieldsAt64ByteSeams", repeated(std::string(63, 'a') + ",\r\n" + std::string(62, 'b') + ",c\n", 40)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ExtractionInPlace, AgreesWithTheLineRuleOnRandomTexts) {
    std::mt19937 rng(20261222);
    // Commas and line ends are frequent, so many lines are short, begin with a comma or end in a
    // lone LF, which are the ones that grow.
    const std::string alphabet = ",,,,,,aab -1.\xA3\xAC\r\n\n";
    // The 2 must select nothing, so output and skipped fields alternate within a line.
    const int32_t flagValues[] = {0, 1, 1, 1, 2};
    for (int round = 0; round < 3000; ++round) {
        FieldFlags flags;
        for (int n = 1; n <= 20; ++n) flags[n] = flagValues[rng() % 5];
        // One text in four may reach 2999 bytes, the others stay below 200.
        const size_t len = rng() % 4 == 0 ? rng() % 3000 : rng() % 200;
        std::string text;
        for (size_t k = 0; k < len; ++k) text += alphabet[rng() % alphabet.size()];
        // Stops at the first difference; with the fixed seed the round number is enough to find
        // the text again.
        ASSERT_EQ(extracted(text, flags), extractText(text, flags)) << "round " << round;
    }
}

}  // namespace
}  // namespace morvane
