/*
 * Checks the working text, a string of lines with mixed breaks, and the two rules around it:
 * forEachLine splits it and appendJoined builds it up. Commands read lines, change them and store
 * the joined result through setText, so the tests take each step alone and then the round trip.
 * Splitting and joining are also compared with a second implementation in the test support, which
 * keeps the two in agreement. Reading stops at a NUL byte, and that is why WorkingText must drop
 * NULs from whatever is stored or added.
 */
#include <gtest/gtest.h>

#include <initializer_list>

#include "core/working_text.h"
#include "tests/support/references.h"

namespace morvane {
namespace {

// The lines that forEachLine hands out.
std::vector<std::string> linesOf(std::string_view text) {
    std::vector<std::string> lines;
    // Each line arrives as a view; copying it into a string lets the result outlive the text it
    // was read from.
    forEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

// The lines joined as the commands join them.
std::string joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const auto& l : lines) appendJoined(text, l);
    return text;
}

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

class SplitRule : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitRule, GivesTheLines) {
    EXPECT_EQ(linesOf(GetParam().text), GetParam().lines);
    // The reference is held to the same table, so that it cannot drift away from the rule
    // unnoticed.
    EXPECT_EQ(testing::splitLines(GetParam().text), GetParam().lines) << "the reference";
}

// CR LF is one break, but a CR or LF on its own is one too, so LF CR counts as two and "A\n\r"
// gives A and an empty line. A final break ends its line without opening another. Bytes are not
// paired: a CR after the lead byte \x81 still breaks. The NUL case needs its length, 3, or the
// string would end at the A.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitRule,
    ::testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"OneLine", "A", {"A"}},
                      SplitCase{"FinalBreak", "A\r\n", {"A"}}, SplitCase{"TwoBreaks", "A\r\n\r\n", {"A", ""}},
                      SplitCase{"MixedBreaks", "A\rB\nC\r\nD", {"A", "B", "C", "D"}},
                      SplitCase{"LfCr", "A\n\r", {"A", ""}}, SplitCase{"BreakAlone", "\r\n", {""}},
                      SplitCase{"NulStops", std::string("A\0B", 3), {"A"}},
                      SplitCase{"CrCr", "\r\r", {"", ""}}, SplitCase{"LfAlone", "\n", {""}},
                      SplitCase{"CrLfCr", "A\r\n\rB", {"A", "", "B"}},
                      SplitCase{"CrAfterLeadByteBreaks", "\x81\x0D", {"\x81"}}),
    [](const auto& info) { return std::string(info.param.name); });

struct JoinCase {
    const char* name;
    std::vector<std::string> lines;
    std::string text;
};

class JoinRule : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinRule, GivesTheText) {
    EXPECT_EQ(joined(GetParam().lines), GetParam().text);
    EXPECT_EQ(testing::joinLines(GetParam().lines), GetParam().text) << "the reference";
}

// Each line gets its own CR LF, so one empty line gives "\r\n" while no lines give "". Without
// that difference an empty line would be lost when the text is read again.
INSTANTIATE_TEST_SUITE_P(Table, JoinRule,
                         ::testing::Values(JoinCase{"NoLines", {}, ""}, JoinCase{"OneEmptyLine", {""}, "\r\n"},
                                           JoinCase{"TwoLines", {"A", "B"}, "A\r\nB\r\n"},
                                           JoinCase{"EmptyBetween", {"A", "", "B"}, "A\r\n\r\nB\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Memo1.Lines.Add on a text that stands as given.
struct AppendCase {
    const char* name;
    std::string before;
    std::string line;
    std::string after;
};

class AppendRule : public ::testing::TestWithParam<AppendCase> {};

TEST_P(AppendRule, GivesTheText) {
    WorkingText t;
    t.setText(GetParam().before);
    t.add(GetParam().line);
    EXPECT_EQ(t.text(), GetParam().after);
}

// If the text is empty or ends in CR LF, the line is added with a CR LF after it. Otherwise a CR
// LF goes before it and none after: "A" becomes "A\r\nS". A lone CR or LF at the end does not
// count as a finished line, so "A\n" becomes "A\n\r\nS".
INSTANTIATE_TEST_SUITE_P(
    Table, AppendRule,
    ::testing::Values(AppendCase{"ToEmpty", "", "S", "S\r\n"}, AppendCase{"ToUnbrokenLine", "A", "S", "A\r\nS"},
                      AppendCase{"ToBrokenLine", "A\r\n", "S", "A\r\nS\r\n"},
                      AppendCase{"AfterLoneLf", "A\n", "S", "A\n\r\nS"},
                      AppendCase{"AfterLoneCr", "A\r", "S", "A\r\r\nS"},
                      AppendCase{"EmptyLineToEmpty", "", "", "\r\n"},
                      AppendCase{"TwiceUnbroken", "A\r\nB", "S", "A\r\nB\r\nS"},
                      AppendCase{"LineWithNul", "A\r\n", std::string("S\0T", 3), "A\r\nST\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(WorkingText, StartsAsTheLineMemo1AndAppendsAfterIt) {
    WorkingText t;
    EXPECT_EQ(t.text(), "Memo1\r\n");
    t.add("S");
    EXPECT_EQ(linesOf(t.text()), (std::vector<std::string>{"Memo1", "S"}));
}

TEST(WorkingText, AppendingTwoLinesToAnUnbrokenTextKeepsThemApart) {
    WorkingText t;
    t.setText("A");
    // This leaves "A\r\nB" without a final break, so adding C must again put the break in front.
    t.add("B");
    t.add("C");
    EXPECT_EQ(linesOf(t.text()), (std::vector<std::string>{"A", "B", "C"}));
}

// Setting the text drops each NUL byte and keeps all the rest, so that the text never holds
// a NUL and one stray NUL cannot cut off what follows it.
struct SetCase {
    const char* name;
    std::string given;
    std::string kept;
};

class SetText : public ::testing::TestWithParam<SetCase> {};

TEST_P(SetText, DropsEachNulAndKeepsTheRest) {
    WorkingText t;
    t.setText(GetParam().given);
    EXPECT_EQ(t.text(), GetParam().kept);
}

// In NulsEverywhere a NUL stands between CR and LF; once it is dropped the two form a single
// break. \x1A is kept like any other byte and does not end the text.
INSTANTIATE_TEST_SUITE_P(Table, SetText,
                         ::testing::Values(SetCase{"Plain", "A\r\nB", "A\r\nB"}, SetCase{"Empty", "", ""},
                                           SetCase{"NulInside", std::string("A\0B", 3), "AB"},
                                           SetCase{"NulFirst", std::string("\0A\r\n", 4), "A\r\n"},
                                           SetCase{"OnlyNuls", std::string("\0\0", 2), ""},
                                           SetCase{"NulsEverywhere", std::string("\0A\0\r\0\nB\0", 8), "A\r\nB"},
                                           SetCase{"HighBytesKept", "\x81\xFF\x1A\x80", "\x81\xFF\x1A\x80"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(WorkingText, StoringLinesWithANulKeepsTheLaterLines) {
    WorkingText t;
    // The literal is split because \02 would be read as one octal escape. The six bytes are CAM, a
    // comma, the NUL and the 2. Had the NUL been kept, the next read would stop there and lose
    // CAM,3.
    t.setText(joined({"CAM,1", std::string("CAM,\0""2", 6), "CAM,3"}));
    EXPECT_EQ(t.text(), "CAM,1\r\nCAM,2\r\nCAM,3\r\n");
}

TEST(WorkingText, StoringNoLinesGivesTheEmptyText) {
    WorkingText t;
    // A new WorkingText holds "Memo1\r\n", so the empty result also shows that setText replaces
    // what was there.
    t.setText(joined({}));
    EXPECT_EQ(t.text(), "");
}

TEST(WorkingText, TakeHandsOverTheTextAndLeavesItEmpty) {
    WorkingText t;
    t.setText("A\r\nB");
    EXPECT_EQ(t.take(), "A\r\nB");
    EXPECT_EQ(t.text(), "");
}

TEST(WorkingText, EveryChangeMovesTheRevision) {
    WorkingText t;
    uint64_t seen = t.revision();
    // The list type is spelled out because each lambda has a type of its own; without captures
    // they all convert to this function pointer.
    for (auto change : std::initializer_list<void (*)(WorkingText&)>{
             [](WorkingText& w) { w.clear(); }, [](WorkingText& w) { w.add("S"); },
             [](WorkingText& w) { w.setText("X"); }, [](WorkingText& w) { (void)w.take(); }}) {
        change(t);
        EXPECT_GT(t.revision(), seen);
        // Moving the mark along makes each change raise the revision by itself, not just the four
        // together.
        seen = t.revision();
    }
}

// Read the lines, then store them unchanged: every break becomes CR LF and the last line
// gains one.
struct RoundTripCase {
    const char* name;
    std::string text;
    std::string stored;
};

class ReadThenStore : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(ReadThenStore, NormalisesTheBreaks) {
    WorkingText t;
    t.setText(GetParam().text);
    // linesOf has copied the lines before setText replaces the text they came from.
    t.setText(joined(linesOf(t.text())));
    EXPECT_EQ(t.text(), GetParam().stored);
}

// Text that already ends each line in CR LF comes back unchanged, so storing twice does no more
// than storing once. In "A\n\rB" the two breaks enclose an empty line, which is kept: A, nothing,
// B.
INSTANTIATE_TEST_SUITE_P(
    Table, ReadThenStore,
    ::testing::Values(RoundTripCase{"Empty", "", ""}, RoundTripCase{"CrLf", "A\r\nB\r\n", "A\r\nB\r\n"},
                      RoundTripCase{"NoFinalBreak", "A\r\nB", "A\r\nB\r\n"},
                      RoundTripCase{"LoneCrsAndLfs", "A\rB\nC", "A\r\nB\r\nC\r\n"},
                      RoundTripCase{"LfCr", "A\n\rB", "A\r\n\r\nB\r\n"},
                      RoundTripCase{"BreakAlone", "\r\n", "\r\n"}, RoundTripCase{"CrCr", "\r\r", "\r\n\r\n"},
                      RoundTripCase{"ChineseBytes", "\xD7\xDC\r\n\xCD\xBC", "\xD7\xDC\r\n\xCD\xBC\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane
