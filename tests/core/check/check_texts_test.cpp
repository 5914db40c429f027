// The flight check's texts: the window's in its language, naming its own buttons and no
// option of the command line; the command line's English as it has always been.
#include <gtest/gtest.h>

#include <string>

#include "core/check/check_texts.h"
#include "core/check/clock_zone.h"
#include "core/platform/codec.h"
#include "tests/support/shown_language.h"

namespace morvane::check {
namespace {

using testing::hasCjk;
using testing::ShownLanguage;

// Every row of the table, until the first id that has none.
template <typename F>
void forEveryText(F f) {
    // The walk ends at the first id whose Chinese text is empty, so a row left blank in the middle
    // of the table would hide every row after it from the test.
    for (int i = 0;; ++i) {
        const Text t = static_cast<Text>(i);
        if (say(t, Language::Chinese).empty()) break;
        f(t, i);
    }
}

TEST(CheckTexts, TheWindowsEnglishHoldsNoChineseAndNamesNoOption) {
    int rows = 0;
    forEveryText([&](Text t, int i) {
        // Five plain digits stand in for the values a row may take, so Chinese characters or a
        // "--" found in the result come from the row's own text.
        const std::string window = say(t, Language::English, {"1", "2", "3", "4", "5"}, Reader::Window);
        EXPECT_FALSE(hasCjk(window)) << "row " << i << ": " << window;
        EXPECT_EQ(window.find("--"), std::string::npos) << "row " << i << ": " << window;
        ++rows;
    });
    // Guards the walk itself: a table that ends early would otherwise pass with few or no rows
    // looked at.
    EXPECT_GT(rows, 70);
}

TEST(CheckTexts, TheCommandLinesEnglishStillNamesItsOptions) {
    // With no reader given, the text is the command line's; the window's must be asked for.
    EXPECT_EQ(say(Text::NextStepPair, Language::English),
              "; pair by time (--pair-by-time) or export (--format odm|pix4d|metashape).");
    EXPECT_EQ(say(Text::NextStepPair, Language::English, {}, Reader::Window), "; use “Pair by time” or “Export…”.");
    EXPECT_EQ(say(Text::NextStepPair, Language::Chinese, {}, Reader::Window), "；请“按时间配对”或“导出…”。");
}

TEST(CheckFailures, TheWindowsMessageFollowsTheShownLanguage) {
    // Made before any ShownLanguage, so the message is Chinese. It comes in code page 936 and is
    // converted before comparing with UTF-8, while the two English forms are compared as they are.
    const CheckFailure chinese(Text::NoQualityEvents, {"3"});
    EXPECT_EQ(cp936ToUtf8(chinese.message()), "事件文件中没有一个事件达到所要求的解的质量（3 个低于它）");
    const std::string commandLine =
        "No event of the event file is of the quality asked for (3 below it): take worse solutions with --min-quality float or single";
    EXPECT_EQ(chinese.english(), commandLine);
    EXPECT_EQ(chinese.commandLineMessage(), commandLine);

    const ShownLanguage shown(Language::English);
    const CheckFailure english(Text::NoQualityEvents, {"3"});
    EXPECT_EQ(english.message(), "No event of the event file is of the quality asked for (3 below it)");
    EXPECT_EQ(english.english(), commandLine);
    EXPECT_EQ(english.commandLineMessage(), commandLine);
}

TEST(CheckFailures, ValuesThatDifferByLanguageGoWithTheirLanguage) {
    const ShownLanguage shown(Language::English);
    // The first list goes with the Chinese text and the second with the English. They may differ
    // in length: here one value against two.
    const CheckFailure f(Text::NamesRefused, {"照片名"}, {"photo names", "a.jpg"});
    EXPECT_EQ(f.message(), "These photo names cannot be written in photo names: a.jpg");
}

TEST(ClockZoneText, InTheShownLanguage) {
    const ClockZone slow{std::chrono::hours(8), -Micros(31'600'000), false};
    EXPECT_EQ(clockZoneText(slow), "UTC+08:00，相机慢 31.6 秒");
    // A language passed in wins over the one shown, which is still Chinese at this point.
    EXPECT_EQ(clockZoneText({std::chrono::hours(8), Micros(0), false}, Language::English), "UTC+08:00, camera on time");
    const ShownLanguage shown(Language::English);
    EXPECT_EQ(clockZoneText(slow), "UTC+08:00, camera 31.6 s slow");
    // The minus belongs to the whole zone: -210 minutes is 3 h 30 min behind UTC, not -4 h plus 30
    // min.
    EXPECT_EQ(clockZoneText({-std::chrono::minutes(210), Micros(2'000'000), false}), "UTC-03:30, camera 2.0 s fast");
}

}  // namespace
}  // namespace morvane::check
