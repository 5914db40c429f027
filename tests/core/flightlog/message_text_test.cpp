// The text form of each format character, against hand-worked values.
#include <gtest/gtest.h>

#include <string>

#include "core/flightlog/compiled_format.h"
#include "core/flightlog/message_text.h"
#include "tests/support/binary_log_builder.h"

namespace morvane {
namespace {

using testing::chars;
using testing::le;

// One stored value and the text it must become. The size of the field also sets the message length
// given to compileFormat, so it must match the size of the format character.
struct ValueCase {
    const char* name;
    char format;
    std::string field;  // the stored bytes
    std::string text;
};

class FieldText : public ::testing::TestWithParam<ValueCase> {};

TEST_P(FieldText, IsWrittenAsTheFormatNotesSay) {
    const ValueCase& c = GetParam();
    const std::string format(1, c.format);
    // The length covers the three header bytes as well as the field: 4 for a 'b', 67 for a 'Z'.
    const CompiledFormat f = compileFormat(static_cast<uint8_t>(3 + c.field.size()), "T", format);
    ASSERT_TRUE(f.decodable);
    // The header literal contains no NUL, so joining it as a C string loses nothing. The field is
    // a std::string and keeps its own NUL bytes.
    const std::string msg = "\xA3\x95\x01" + c.field;
    std::string out;
    appendMessageText(out, f, reinterpret_cast<const unsigned char*>(msg.data()));
    EXPECT_EQ(out, "T, " + c.text + "\r\n");
}

// The sign bit is set on purpose: a NaN must be written as "NaN" whatever its sign or payload.
const float kNegNan = -std::numeric_limits<float>::quiet_NaN();

// Hundredths keep two decimals, and -5 must give "-0.05" although -5 / 100 is 0 in integers and
// loses the sign. Degrees are ten-millionths without trailing zeros: 1000045820 is 100.0045820,
// written "100.004582". Floats take the shorter of fixed and scientific form, and fixed on a tie:
// "1e+05" beats "100000", but "1200000" and "1.2e+06" both have seven characters. The half 0x2E66
// has exponent 11 and fraction 614, so it is (1 + 614/1024) / 16 = 0.0999755859375, shown with the
// fewest digits that identify it as a float.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldText,
    ::testing::Values(
        ValueCase{"Int8", 'b', le<int8_t>(-128), "-128"}, ValueCase{"UInt8", 'B', le<uint8_t>(255), "255"},
        ValueCase{"Mode", 'M', le<uint8_t>(7), "7"}, ValueCase{"Int16", 'h', le<int16_t>(-32768), "-32768"},
        ValueCase{"UInt16", 'H', le<uint16_t>(65535), "65535"},
        ValueCase{"Int32", 'i', le<int32_t>(INT32_MIN), "-2147483648"},
        ValueCase{"UInt32", 'I', le<uint32_t>(4294967295u), "4294967295"},
        ValueCase{"Int64", 'q', le<int64_t>(INT64_MIN), "-9223372036854775808"},
        ValueCase{"UInt64", 'Q', le<uint64_t>(UINT64_MAX), "18446744073709551615"},
        ValueCase{"HundredthsNegative", 'c', le<int16_t>(-380), "-3.80"},
        ValueCase{"HundredthsSmallNegative", 'c', le<int16_t>(-5), "-0.05"},
        ValueCase{"HundredthsZero", 'c', le<int16_t>(0), "0.00"},
        ValueCase{"HundredthsMin", 'c', le<int16_t>(-32768), "-327.68"},
        ValueCase{"UHundredths", 'C', le<uint16_t>(65535), "655.35"},
        ValueCase{"Hundredths32", 'e', le<int32_t>(57221), "572.21"},
        ValueCase{"Hundredths32Min", 'e', le<int32_t>(INT32_MIN), "-21474836.48"},
        ValueCase{"UHundredths32", 'E', le<uint32_t>(4294967295u), "42949672.95"},
        ValueCase{"Degrees", 'L', le<int32_t>(303484544), "30.3484544"},
        ValueCase{"DegreesTrailingZero", 'L', le<int32_t>(1000045820), "100.004582"},
        ValueCase{"DegreesNegative", 'L', le<int32_t>(-75000000), "-7.5"},
        ValueCase{"DegreesWhole", 'L', le<int32_t>(300000000), "30"},
        ValueCase{"DegreesZero", 'L', le<int32_t>(0), "0"},
        ValueCase{"DegreesTiny", 'L', le<int32_t>(-5), "-0.0000005"},
        ValueCase{"DegreesMin", 'L', le<int32_t>(INT32_MIN), "-214.7483648"},
        ValueCase{"FloatScientific", 'f', le<float>(1e5f), "1e+05"},
        ValueCase{"FloatSmallScientific", 'f', le<float>(1e-4f), "1e-04"},
        ValueCase{"FloatFixed", 'f', le<float>(0.001f), "0.001"},
        ValueCase{"FloatTieGoesToFixed", 'f', le<float>(1200000.0f), "1200000"},
        ValueCase{"FloatIntegral", 'f', le<float>(123456789.0f), "123456792"},
        ValueCase{"FloatShortest", 'f', le<float>(5.01f), "5.01"},
        ValueCase{"FloatNegativeZero", 'f', le<float>(-0.0f), "-0"},
        ValueCase{"FloatNan", 'f', le<float>(std::numeric_limits<float>::quiet_NaN()), "NaN"},
        ValueCase{"FloatNegativeNan", 'f', le<float>(kNegNan), "NaN"},
        ValueCase{"FloatNanPayload", 'f', le<uint32_t>(0x7FA00001u), "NaN"},
        ValueCase{"FloatInfinity", 'f', le<float>(std::numeric_limits<float>::infinity()), "Infinity"},
        ValueCase{"FloatNegativeInfinity", 'f', le<float>(-std::numeric_limits<float>::infinity()), "-Infinity"},
        ValueCase{"Double", 'd', le<double>(0.1), "0.1"},
        ValueCase{"DoubleLarge", 'd', le<double>(1e300), "1e+300"},
        ValueCase{"DoubleDenormal", 'd', le<double>(5e-324), "5e-324"},
        ValueCase{"DoubleIntegral", 'd', le<double>(123456789.0), "123456789"},
        ValueCase{"DoubleNan", 'd', le<uint64_t>(0xFFF8000000000001ull), "NaN"},
        ValueCase{"HalfTenth", 'g', le<uint16_t>(0x2E66), "0.099975586"},
        ValueCase{"HalfOne", 'g', le<uint16_t>(0x3C00), "1"},
        ValueCase{"HalfNegativeZero", 'g', le<uint16_t>(0x8000), "-0"},
        ValueCase{"HalfSubnormal", 'g', le<uint16_t>(0x0001), "5.9604645e-08"},
        ValueCase{"HalfMax", 'g', le<uint16_t>(0x7BFF), "65504"},
        ValueCase{"HalfInfinity", 'g', le<uint16_t>(0xFC00), "-Infinity"},
        ValueCase{"HalfNan", 'g', le<uint16_t>(0xFE00), "NaN"},
        ValueCase{"Text4Full", 'n', "ABCD", "ABCD"},
        ValueCase{"Text4StopsAtNul", 'n', std::string("AB\0C", 4), "AB"},
        ValueCase{"Text4Empty", 'n', std::string(4, '\0'), ""},
        ValueCase{"Text16CrLfBecomeSpaces", 'N', chars("a\rb\nc\td\xff", 16), "a b c\td\xff"},
        ValueCase{"Text64", 'Z', chars("Mission: 3 WP", 64), "Mission: 3 WP"},
        ValueCase{"Text64Full", 'Z', std::string(64, 'z'), std::string(64, 'z')}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FieldText, AnArrayIsItsValuesInBracketsSeparatedBySpaces) {
    std::string field;
    std::string text = "[";
    for (int i = 0; i < 32; ++i) {
        // The values run from -16000 to 15000 in steps of 1000, so they fit an int16_t and cover
        // both signs and zero.
        field += le<int16_t>(static_cast<int16_t>(i * 1000 - 16000));
        text += (i ? " " : "") + std::to_string(i * 1000 - 16000);
    }
    // 67 is the header of 3 plus 32 values of 2 bytes. An 'a' field has this fixed count, so the
    // loop above must produce exactly 32.
    const CompiledFormat f = compileFormat(67, "A", "a");
    const std::string msg = "\xA3\x95\x01" + field;
    std::string out;
    appendMessageText(out, f, reinterpret_cast<const unsigned char*>(msg.data()));
    EXPECT_EQ(out, "A, " + text + "]\r\n");
}

TEST(FieldText, AnEmptyTextLeavesTheLineEndingInACommaAndSpace) {
    const CompiledFormat f = compileFormat(7, "T", "n");
    // The explicit length 3 takes just the header bytes. The four NULs are a full 'n' field whose
    // text ends at once, and the separator after the name is still written.
    const std::string msg = std::string("\xA3\x95\x01", 3) + std::string(4, '\0');
    std::string out;
    appendMessageText(out, f, reinterpret_cast<const unsigned char*>(msg.data()));
    EXPECT_EQ(out, "T, \r\n");
}

// The CAM messages of every era, with the values of the format notes' example.
struct EraCase {
    const char* name;
    const char* format;
    std::string fields;
    // The expected text without its CR LF, which the test adds.
    std::string line;
};

class CamEra : public ::testing::TestWithParam<EraCase> {};

TEST_P(CamEra, GivesTheHandWorkedLine) {
    const EraCase& c = GetParam();
    const CompiledFormat f = compileFormat(static_cast<uint8_t>(3 + c.fields.size()), "CAM", c.format);
    ASSERT_TRUE(f.decodable);
    // The third header byte differs from the 0x01 used above, yet the line starts with "CAM": the
    // name comes from the compiled format, not from the message bytes.
    const std::string msg = "\xA3\x95\x8A" + c.fields;
    std::string out;
    appendMessageText(out, f, reinterpret_cast<const unsigned char*>(msg.data()));
    EXPECT_EQ(out, c.line + "\r\n");
}

// Two 'L' fields, which read as 30.3484544 and 100.004582.
const std::string kPos = le<int32_t>(303484544) + le<int32_t>(1000045820);
// An 'I' and an 'H' field. Each format below has the run IHLL, so kTime + kPos can be used as one
// piece, in that order.
const std::string kTime = le<uint32_t>(282674400) + le<uint16_t>(1946);

// The fields must be joined in the order of the format characters, with the integer types that
// give their stored sizes; a wrong type shifts the fields after it. The last three values show the
// difference between formats: as 'c' the stored -380 gives "-3.80", while the newest format stores
// -3.8 as an 'f' and gives "-3.8".
INSTANTIATE_TEST_SUITE_P(
    Eras, CamEra,
    ::testing::Values(
        EraCase{"Before2015", "IHLLeccC",
                kTime + kPos + le<int32_t>(57221) + le<int16_t>(-380) + le<int16_t>(380) + le<uint16_t>(27236),
                "CAM, 282674400, 1946, 30.3484544, 100.004582, 572.21, -3.80, 3.80, 272.36"},
        EraCase{"Of2015", "QIHLLeeccC",
                le<uint64_t>(377205886) + kTime + kPos + le<int32_t>(57221) + le<int32_t>(20076) + le<int16_t>(-380) +
                    le<int16_t>(380) + le<uint16_t>(27236),
                "CAM, 377205886, 282674400, 1946, 30.3484544, 100.004582, 572.21, 200.76, -3.80, 3.80, 272.36"},
        EraCase{"From2016", "QIHLLeeeccC",
                le<uint64_t>(377205886) + kTime + kPos + le<int32_t>(57221) + le<int32_t>(20076) + le<int32_t>(57164) +
                    le<int16_t>(-380) + le<int16_t>(380) + le<uint16_t>(27236),
                "CAM, 377205886, 282674400, 1946, 30.3484544, 100.004582, 572.21, 200.76, 571.64, -3.80, 3.80, 272.36"},
        EraCase{"SeveralCameras", "QBHIHLLeeeccC",
                le<uint64_t>(377205886) + le<uint8_t>(1) + le<uint16_t>(17) + kTime + kPos + le<int32_t>(57221) +
                    le<int32_t>(20076) + le<int32_t>(57164) + le<int16_t>(-380) + le<int16_t>(380) + le<uint16_t>(27236),
                "CAM, 377205886, 1, 17, 282674400, 1946, 30.3484544, 100.004582, 572.21, 200.76, 571.64, -3.80, 3.80, "
                "272.36"},
        EraCase{"Newest", "QBHIHLLeeefff",
                le<uint64_t>(377205886) + le<uint8_t>(1) + le<uint16_t>(17) + kTime + kPos + le<int32_t>(57221) +
                    le<int32_t>(20076) + le<int32_t>(57164) + le<float>(-3.8f) + le<float>(3.8f) + le<float>(272.36f),
                "CAM, 377205886, 1, 17, 282674400, 1946, 30.3484544, 100.004582, 572.21, 200.76, 571.64, -3.8, 3.8, "
                "272.36"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(CompiledFormat, EachEraHasTheLengthOfTheFormatNotes) {
    auto length = [](std::string_view format) {
        // Starts at 3 for the header bytes, which the length of a message includes.
        size_t n = 3;
        for (char c : format) n += fieldSize(c);
        return n;
    };
    // 8 + 4 + 2 + 4 + 4 + 3 x 4 + 3 x 2 = 40 bytes of fields, plus 3. The next format adds a 'B'
    // and an 'H' for 46, and the one after it turns three 2-byte fields into 4-byte floats for 52.
    EXPECT_EQ(length("QIHLLeeeccC"), 43u);
    EXPECT_EQ(length("QBHIHLLeeeccC"), 46u);
    EXPECT_EQ(length("QBHIHLLeeefff"), 52u);
    // 1 + 1 + 4 + 16 + 64 = 86 bytes of fields, plus the header.
    EXPECT_EQ(length("BBnNZ"), 89u);
}

TEST(CompiledFormat, AFormatThatCannotBeDecodedFramesButHasNoFields) {
    EXPECT_FALSE(compileFormat(12, "X", "QX").decodable);  // X is no format character
    EXPECT_FALSE(compileFormat(10, "X", "Q").decodable);   // needs 11 bytes
    EXPECT_TRUE(compileFormat(20, "X", "Q").decodable);    // the rest left unread
    // A length of 2 cannot even hold the three header bytes, so the format is not known at all. A
    // length of 3 with no fields is the smallest that decodes.
    EXPECT_FALSE(compileFormat(2, "X", "").known);
    EXPECT_TRUE(compileFormat(3, "X", "").decodable);
}

}  // namespace
}  // namespace morvane
