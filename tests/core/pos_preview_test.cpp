// The settings dialog's preview: which line it shows, and that its bytes are exactly what
// "提取POS" writes for that line.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/survey/commands.h"
#include "core/pos_preview.h"
#include "core/screen.h"
#include "tests/support/cam_formats.h"
#include "tests/support/extraction_command.h"

namespace morvane {
namespace {

// Flags not named here keep their default value. Each named one gets exactly 1, the only value
// that selects a field.
FieldFlags flagsFor(const std::vector<int>& fields) {
    FieldFlags f;
    for (int n : fields) f[n] = 1;
    return f;
}

// What the command itself makes of the line, without the CR LF.
std::string commandOutput(const std::string& line, const FieldFlags& flags) {
    // The check does not stop the test. If the text were empty, the count size() - 2 would wrap to
    // a huge number and substr would return the text as it is instead of throwing.
    const std::string text = testing::extractionOfLine(line, flags);
    EXPECT_TRUE(text.ends_with("\r\n"));
    return text.substr(0, text.size() - 2);
}

TEST(PosPreview, SampleLineWithTheDefaults) {
    const MessageFormat f = testing::camFormat(testing::kCamEras[2].fmtLine);
    // nullopt means that there is no line to show, so the preview falls back to the built-in
    // sample line and says so in fromSample.
    const PosPreview p = makePosPreview(std::nullopt, flagsFor({5, 6, 7, 10, 11, 12}), &f);
    EXPECT_TRUE(p.fromSample);
    EXPECT_EQ(p.line, kSampleCamLine);
    EXPECT_EQ(p.output, " 100.004582, 572.21, 200.76, 3.80, 272.36,");
    // Fatal, because values[4] is read below. Fields that give no output have no entry, so an
    // index is not a field number: entries 0 to 4 are fields 5, 6, 7, 10 and 11.
    ASSERT_EQ(p.values.size(), 5u);  // field 12 is beyond the sample's end
    EXPECT_EQ(p.values[0].field, 5);
    EXPECT_EQ(p.values[0].name, "Lng");
    EXPECT_EQ(p.values[0].text, " 100.004582,");
    EXPECT_EQ(p.values[4].field, 11);
    EXPECT_EQ(p.values[4].name, "Yaw");
    // Without a format the values have no names.
    for (const PreviewValue& v : makePosPreview(std::nullopt, flagsFor({5}), nullptr).values) EXPECT_EQ(v.name, "");
}

struct LineCase {
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    const char* name;
    std::string line;
    std::vector<int> fields;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in place of the
// struct's raw bytes.
void PrintTo(const LineCase& c, std::ostream* os) { *os << c.name; }

class PreviewLikeTheCommand : public ::testing::TestWithParam<LineCase> {};

TEST_P(PreviewLikeTheCommand, SameBytesValueByValue) {
    const FieldFlags flags = flagsFor(GetParam().fields);
    const PosPreview p = makePosPreview(GetParam().line, flags, nullptr);
    EXPECT_FALSE(p.fromSample);
    EXPECT_EQ(p.output, commandOutput(GetParam().line, flags));
    // The values must join up to the output with nothing between them. An empty field gives no
    // entry at all: fields 5, 6 and 7 of emptyFieldLeavesNoComma give "f5," and "f7,".
    std::string joined;
    for (const PreviewValue& v : p.values) {
        EXPECT_FALSE(v.text.empty());
        EXPECT_TRUE(v.text.ends_with(","));
        joined += v.text;
    }
    EXPECT_EQ(joined, p.output);
}

// The edges are field 21, which no flag selects, an empty selection, and a trailing comma whose
// field 2 exists but is empty, so that only " 1," remains.
INSTANTIATE_TEST_SUITE_P(
    Lines, PreviewLikeTheCommand,
    ::testing::Values(LineCase{"sample", std::string(kSampleCamLine), {5, 6, 7, 10, 11, 12}},
                      LineCase{"emptyFieldLeavesNoComma", "CAM,f1,f2,f3,f4,f5,,f7", {5, 6, 7}},
                      LineCase{"noComma", "CAM", {1, 2}}, LineCase{"allTwenty", "CAM,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21",
                                                                  {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
                      LineCase{"nothingSelected", "CAM, 1, 2", {}},
                      LineCase{"doubleByteText", "CAM,\xD6\xD0,\xCE\xC4", {1, 2}},
                      LineCase{"trailingComma", "CAM, 1,", {1, 2}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PosPreview, FirstLineThatBeginsWithTheKeyword) {
    // The line ends are mixed on purpose: CR LF, a lone CR and a lone LF each end a line. "xCAM,
    // 2" holds the keyword but does not begin with it, while "CAMERA, 3" matches "CAM" because
    // only the beginning is compared.
    const std::string text = "GPS, 1\r\nxCAM, 2\r\nCAMERA, 3\rCAM, 4\nCAM, 5\r\n";
    EXPECT_EQ(firstLineWithKeyword(text, "CAM").value(), "CAMERA, 3");
    EXPECT_EQ(firstLineWithKeyword(text, "CAM,").value(), "CAM, 4");  // after a lone CR
    EXPECT_EQ(firstLineWithKeyword(text, "GPS").value(), "GPS, 1");
    EXPECT_EQ(firstLineWithKeyword("a\r\nCAM, 9", "CAM").value(), "CAM, 9");  // no final line end
    EXPECT_FALSE(firstLineWithKeyword(text, "ATT"));
    EXPECT_FALSE(firstLineWithKeyword(text, ""));
    EXPECT_FALSE(firstLineWithKeyword("", "CAM"));
    EXPECT_FALSE(firstLineWithKeyword(text, "cam"));  // byte for byte, as the fast read keeps lines
}

}  // namespace
}  // namespace morvane
