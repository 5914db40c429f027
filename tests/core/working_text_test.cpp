#include <gtest/gtest.h>

#include "core/working_text.h"

namespace morvane {
namespace {

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
};

class SplitRule : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitRule, GivesTheLines) { EXPECT_EQ(splitLines(GetParam().text), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(
    Table, SplitRule,
    ::testing::Values(SplitCase{"Empty", "", {}}, SplitCase{"OneLine", "A", {"A"}},
                      SplitCase{"FinalBreak", "A\r\n", {"A"}}, SplitCase{"TwoBreaks", "A\r\n\r\n", {"A", ""}},
                      SplitCase{"MixedBreaks", "A\rB\nC\r\nD", {"A", "B", "C", "D"}},
                      SplitCase{"LfCr", "A\n\r", {"A", ""}}, SplitCase{"BreakAlone", "\r\n", {""}},
                      SplitCase{"NulStops", std::string("A\0B", 3), {"A"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane
