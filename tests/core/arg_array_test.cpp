/*
 * Checks how SplitToArgArray cuts a line at a one-byte delimiter into an array of fixed size. A
 * table of short lines covers empty fields, kept spaces and bytes outside ASCII, comparing every
 * element, the unused ones included. Separate tests take another delimiter and lines that reach or
 * pass the array's capacity, where the surplus has to survive in the last element.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/arg_array.h"

namespace morvane {
namespace {

struct SplitCase {
    const char* name;
    std::string line;
    std::vector<std::string> fields;  // the leading fields; every later element is empty
};

class SplitAtComma : public ::testing::TestWithParam<SplitCase> {};

TEST_P(SplitAtComma, GivesTheFieldsAndEmptyElementsAfter) {
    const SplitCase& c = GetParam();
    // The copy is what gets split, so comparing it with the original afterwards shows that the
    // argument is left unchanged.
    const std::string caller = c.line;
    const ArgArray got = SplitToArgArray(caller, ',');
    ASSERT_EQ(got.size(), kArgArraySize);
    for (size_t k = 0; k < kArgArraySize; ++k)
        EXPECT_EQ(got[k], k < c.fields.size() ? c.fields[k] : std::string()) << "element " << k;
    EXPECT_EQ(caller, c.line);
}

// A trailing empty field looks the same as the unused elements after it, so listing it only
// documents the case. The literals break after \xAC because a hex escape would otherwise take in
// the b that follows.
INSTANTIATE_TEST_SUITE_P(
    Table, SplitAtComma,
    ::testing::Values(SplitCase{"Plain", "CAM,f1,f2", {"CAM", "f1", "f2"}},
                      SplitCase{"SpacesStay", "CAM, f1, f2", {"CAM", " f1", " f2"}},
                      SplitCase{"LeadingComma", ",f1,f2", {"", "f1", "f2"}},
                      SplitCase{"TrailingComma", "CAM,f1,f2,", {"CAM", "f1", "f2", ""}},
                      SplitCase{"EmptyInside", "CAM,,f2", {"CAM", "", "f2"}},
                      SplitCase{"CommasOnly", ",,", {"", "", ""}}, SplitCase{"NoComma", "CAM", {"CAM"}},
                      SplitCase{"EmptyLine", "", {""}}, SplitCase{"HyphenIsText", "a-b,c", {"a-b", "c"}},
                      // "，" in code page 936 is A3 AC: no comma byte in it.
                      SplitCase{"FullWidthCommaIsText", "a\xA3\xAC" "b,c", {"a\xA3\xAC" "b", "c"}},
                      SplitCase{"OtherBytesStay", std::string("\t\x81,\xFF\x2D", 5), {"\t\x81", "\xFF\x2D"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SplitToArgArray, OtherDelimiterByte) {
    const ArgArray got = SplitToArgArray("a;b,c;", ';');
    EXPECT_EQ(got[0], "a");
    EXPECT_EQ(got[1], "b,c");
    EXPECT_EQ(got[2], "");
}

// 254 delimiters fill the array exactly; beyond, the last element takes the rest of the line.
TEST(SplitToArgArray, LinesAtAndBeyondTheFieldLimit) {
    // Joins the given number of fields, at least one, with one comma fewer.
    auto lineOf = [](int fields) {
        std::string line = "f0";
        for (int k = 1; k < fields; ++k) line += ",f" + std::to_string(k);
        return line;
    };
    const ArgArray full = SplitToArgArray(lineOf(255), ',');
    for (size_t k = 0; k < kArgArraySize; ++k) EXPECT_EQ(full[k], "f" + std::to_string(k));

    // Elements 0 to 253 take a field each; the last one holds f254 to f300 with the commas between
    // them.
    const ArgArray over = SplitToArgArray(lineOf(301), ',');
    ASSERT_EQ(over.size(), kArgArraySize);
    for (size_t k = 0; k < kArgArraySize - 1; ++k) EXPECT_EQ(over[k], "f" + std::to_string(k));
    std::string rest = "f254";
    for (int k = 255; k < 301; ++k) rest += ",f" + std::to_string(k);
    EXPECT_EQ(over[254], rest);

    const ArgArray commas = SplitToArgArray(std::string(300, ','), ',');
    for (size_t k = 0; k < kArgArraySize - 1; ++k) EXPECT_EQ(commas[k], "");
    // The first 254 of the 300 commas each end an empty element, which leaves 46 as text.
    EXPECT_EQ(commas[254], std::string(46, ','));
}

}  // namespace
}  // namespace morvane
