// A binary FMT message's fields give the catalogue the same entry as its text form's line.
#include <gtest/gtest.h>

#include <string>

#include "core/flightlog/message_format.h"

namespace morvane {
namespace {

struct FieldsCase {
    const char* name;
    const char* format;
    const char* columns;
};

class FmtFields : public ::testing::TestWithParam<FieldsCase> {};

TEST_P(FmtFields, GiveWhatTheTextLineGives) {
    const FieldsCase& c = GetParam();
    const std::string line = std::string("FMT, 136, 43, ") + c.name + ", " + c.format + ", " + c.columns;
    const auto fromText = parseFmtLine(line);
    const auto fromFields = formatOfFields(136, 43, c.name, c.format, c.columns);
    ASSERT_EQ(fromFields.has_value(), fromText.has_value()) << line;
    if (!fromText) return;
    EXPECT_EQ(fromFields->type, fromText->type);
    EXPECT_EQ(fromFields->length, fromText->length);
    EXPECT_EQ(fromFields->name, fromText->name);
    EXPECT_EQ(fromFields->format, fromText->format);
    EXPECT_EQ(fromFields->columns, fromText->columns) << line;
}

INSTANTIATE_TEST_SUITE_P(Table, FmtFields,
                         ::testing::Values(FieldsCase{"CAM", "QIHLLeeeccC", "TimeUS,GPSTime,GPSWeek,Lat,Lng"},
                                           FieldsCase{"CAM", "Q", ""},                 // one empty column
                                           FieldsCase{"GPS", "QB", "TimeUS,Status,"},  // a trailing comma
                                           FieldsCase{" AB\t", " QB ", " A , B\r"},    // blanks and a CR
                                           FieldsCase{"", "Q", "TimeUS"},              // no name: no format
                                           FieldsCase{"   ", "Q", "TimeUS"},
                                           FieldsCase{"X", "", "A,,B"}));

// A comma in the name or the format shifts the text form's parts: the fields do not guess.
TEST(FmtFields, ACommaInTheNameOrFormatIsLeftToTheText) {
    EXPECT_FALSE(formatOfFields(1, 5, "A,B", "Q", "X"));
    EXPECT_FALSE(formatOfFields(1, 5, "A", "Q,B", "X"));
}

}  // namespace
}  // namespace morvane
