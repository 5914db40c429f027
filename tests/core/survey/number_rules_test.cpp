/*
 * Pins how parseStoredNumber turns text into a 32-bit number or refuses it, and what the field
 * flag table holds for flags 1 to 20. A single parameterised test body serves two tables, one of
 * readable texts and one of texts that must give nullopt. The flag tests compare the defaults with
 * a list kept here, so a change to the table alone makes them fail.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/survey/field_flag_table.h"
#include "core/survey/settings_store.h"

namespace morvane {
namespace {

struct NumberCase {
    // Becomes the end of the test's name through the lambda below, so gtest needs it unique within
    // its table and made of letters, digits or underscores.
    const char* name;
    std::string text;
    std::optional<int32_t> value;  // nullopt: unreadable
};

class NumberRules : public ::testing::TestWithParam<NumberCase> {};

// Both sides are optionals, so a refused text differs from a zero: "0" must give 0, while "" must
// give nullopt.
TEST_P(NumberRules, ReadTheText) { EXPECT_EQ(parseStoredNumber(GetParam().text), GetParam().value); }

// Hex is read as a 32-bit pattern, so $FFFFFFFF is -1 and $80000000 is INT32_MIN. Leading zeros do
// not use up digits: $000000001 has nine and is still 1.
INSTANTIATE_TEST_SUITE_P(
    Accepted, NumberRules,
    ::testing::Values(NumberCase{"LeadingSpace", " 12", 12}, NumberCase{"Plus", "+5", 5},
                      NumberCase{"LeadingZeros", "007", 7}, NumberCase{"Dollar", "$1A", 26},
                      NumberCase{"SmallX", "x1a", 26}, NumberCase{"ZeroBigX", "0X1A", 26},
                      NumberCase{"ZeroSmallX", "0x1a", 26}, NumberCase{"BigX", "X1A", 26},
                      NumberCase{"Minimum", "-2147483648", INT32_MIN},
                      NumberCase{"Maximum", "2147483647", INT32_MAX}, NumberCase{"Zero", "0", 0},
                      NumberCase{"MinusZero", "-0", 0}, NumberCase{"DollarOne", "$1", 1},
                      NumberCase{"MinusOne", "-1", -1}, NumberCase{"EightFIsMinusOne", "$FFFFFFFF", -1},
                      NumberCase{"HighBitNegative", "$80000000", INT32_MIN},
                      NumberCase{"HexLeadingZerosFree", "$000000001", 1},
                      NumberCase{"ManySpaces", "     3", 3}, NumberCase{"DecimalLeadingZerosLong", "0000000000042", 42}),
    [](const auto& info) { return std::string(info.param.name); });

// Blanks may lead but not trail, and a tab is no blank. A sign goes with decimal digits only. The
// limits are missed by one: 2147483648 is INT32_MAX + 1, and $100000000 needs 33 bits.
INSTANTIATE_TEST_SUITE_P(
    Unreadable, NumberRules,
    ::testing::Values(NumberCase{"TrailingSpace", "12 ", std::nullopt}, NumberCase{"Point", "1.0", std::nullopt},
                      NumberCase{"Exponent", "1e3", std::nullopt}, NumberCase{"SignBeforeDollar", "-$1A", std::nullopt},
                      NumberCase{"SignBeforeHex", "+0x1A", std::nullopt}, NumberCase{"HexNoDigits", "0x", std::nullopt},
                      NumberCase{"DollarAlone", "$", std::nullopt}, NumberCase{"XAlone", "x", std::nullopt},
                      NumberCase{"TooLarge", "2147483648", std::nullopt},
                      NumberCase{"TooSmall", "-2147483649", std::nullopt},
                      NumberCase{"NineHexDigits", "$100000000", std::nullopt},
                      NumberCase{"TabLed", "\t1", std::nullopt}, NumberCase{"Empty", "", std::nullopt},
                      NumberCase{"BlanksOnly", "   ", std::nullopt}, NumberCase{"SignAlone", "-", std::nullopt},
                      NumberCase{"SpaceAfterSign", "- 1", std::nullopt}, NumberCase{"Null", "NULL", std::nullopt},
                      NumberCase{"Letters", "abc", std::nullopt}, NumberCase{"BadHexDigit", "$1G", std::nullopt},
                      NumberCase{"DoubleSign", "+-1", std::nullopt}, NumberCase{"SpaceInside", "1 2", std::nullopt},
                      NumberCase{"HugeDecimal", "99999999999999999999", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// The flags that are on by default, written out here rather than taken from the table.
bool onByDefault(int n) { return n == 5 || n == 6 || n == 7 || n == 10 || n == 11 || n == 12; }

TEST(FlagDefaults, FiveSixSevenTenElevenTwelve) {
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(defaultFromList(n), onByDefault(n) ? 1 : 0) << "flag " << n;
}

TEST(FlagTable, KeysNumbersAndBoxesInOrder) {
    for (int n = 1; n <= 20; ++n) {
        const FieldFlagSetting& row = fieldFlag(n);
        EXPECT_EQ(row.number, n);
        EXPECT_EQ(row.key, "CamSetV_" + std::to_string(n));
        EXPECT_EQ(row.defaultValue, onByDefault(n) ? 1 : 0) << "flag " << n;
        // Flags 13 to 20 have a key and a default but an empty box name: 12 gives "CAM12", 13
        // gives "".
        EXPECT_EQ(row.box, n <= 12 ? "CAM" + std::to_string(n) : std::string());
    }
}

}  // namespace
}  // namespace morvane
