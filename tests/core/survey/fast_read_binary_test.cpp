// The fast read of binary logs and what it collects beside the working text: the formats of
// both kinds of log, the lines as read, the damage told once; and the whole road on the
// binary sample flight against the text one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/survey/commands.h"
#include "core/failures.h"
#include "core/survey/fast_read.h"
#include "core/flightlog/compiled_format.h"
#include "core/flightlog/text_log_reader.h"
#include "core/paths.h"
#include "core/texts.h"
#include "tests/support/binary_log_builder.h"
#include "tests/support/byte_sources.h"
#include "tests/support/recording_screen.h"
#include "tests/support/references.h"
#include "tests/support/temp_folder.h"

namespace morvane {
namespace {

using testing::BinaryLogBuilder;
using testing::le;

namespace fs = std::filesystem;

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string camLog() {
    BinaryLogBuilder b;
    b.fmt(136, 13, "CAM", "QH", "TimeUS,Img");
    b.msg(136, le<uint64_t>(1) + le<uint16_t>(2));
    b.raw("junk");
    b.msg(136, le<uint64_t>(3) + le<uint16_t>(4));
    return b.bytes;
}

class FastReadBinary : public ::testing::Test {
protected:
    void readFile(const std::string& name, const std::string& bytes, std::string_view keyword = "CAM") {
        survey.LogFileName = tmp.write(name, bytes).string();
        fastRead(survey, screen, keyword);
    }

    testing::TempFolder tmp;
    Survey survey;
    testing::RecordingScreen screen;
    testing::ScriptedBoxes boxes;
};

// The name never decides: a .log holding binary is binary, a .bin holding text is text.
TEST_F(FastReadBinary, TheContentDecidesNotTheName) {
    readFile("flight.log", camLog());
    EXPECT_EQ(screen.memo().text(), "CAM, 1, 2\r\nCAM, 3, 4\r\n");
    EXPECT_EQ(screen.status()[0].text, "4/2");
    // Each kept line's line in the converted text (the two FMT lines, then CAM, CAM: the junk
    // is no line).
    EXPECT_EQ(survey.ReadLineNumbers, (std::vector<int64_t>{3, 4}));
    EXPECT_EQ(survey.ReadDamage.places, 1);
    EXPECT_EQ(survey.ReadDamage.bytes, 4);
    ASSERT_NE(survey.LogFormats.byName("CAM"), nullptr);
    EXPECT_EQ(survey.LogFormats.byName("CAM")->fieldOf("Img"), 2);

    readFile("flight.bin", "CAM, 1\r\nFMT, 136, 13, CAM, QH, TimeUS,Img\r\n");
    EXPECT_EQ(screen.memo().text(), "CAM, 1\r\n");
    EXPECT_FALSE(survey.ReadDamage.any());
    ASSERT_NE(survey.LogFormats.byName("CAM"), nullptr);
    EXPECT_EQ(survey.LogFormats.byName("CAM")->length, 13);
}

TEST_F(FastReadBinary, TellsTheDamageOnceInAHintBox) {
    readFile("flight.log", camLog());
    tellReadDamage(survey, boxes);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].caption, texts::hintCaption());
    EXPECT_EQ(boxes.shown[0].text, texts::logDamage(1, 4, 0));

    readFile("clean.log", "CAM, 1\r\n");
    tellReadDamage(survey, boxes);
    EXPECT_EQ(boxes.shown.size(), 1u);
}

TEST_F(FastReadBinary, ABinaryStartWithoutTheFmtOfFmtFails) {
    screen.memo().setText("kept");
    EXPECT_THROW(readFile("f.bin", std::string("\xA3\x95\x80", 3) + std::string(100, '\0')), Failure);
    EXPECT_TRUE(survey.ReadLines.empty());
    EXPECT_TRUE(survey.LogFormats.empty());
}

TEST_F(FastReadBinary, ReadLinesHoldTheKeptLinesAsReadAndFormatsAreClearedEachRead) {
    readFile("a.log", "FMT, 140, 11, OLD, Q, T\r\nCAM, 1\r\nGPS, 2\r\nCAM, 3\nCAM, 4");
    EXPECT_NE(survey.LogFormats.byName("OLD"), nullptr);
    EXPECT_EQ(survey.ReadLineNumbers, (std::vector<int64_t>{2, 4, 5}));  // each kept line's line in the log
    readFile("b.log", std::string("CAM, \0" "2\r\nGPS, 3\r\n", 16));
    EXPECT_EQ(survey.LogFormats.byName("OLD"), nullptr);
    EXPECT_EQ(survey.ReadLines, "CAM, 2\r\n");
    EXPECT_EQ(survey.ReadLines, screen.memo().text());
    EXPECT_EQ(survey.ReadLineNumbers, (std::vector<int64_t>{1}));
}

// The kept text is held once: the lines as read are the working text's bytes until an edit,
// which leaves them as read.
TEST_F(FastReadBinary, ReadLinesShareTheWorkingTextUntilItChanges) {
    readFile("a.log", "CAM, 1\r\nGPS, 2\r\nCAM, 3\r\n");
    EXPECT_EQ(survey.ReadLines.str().data(), screen.memo().text().data());
    screen.memo().add("edited");
    EXPECT_EQ(survey.ReadLines, "CAM, 1\r\nCAM, 3\r\n");
    EXPECT_EQ(screen.memo().text(), "CAM, 1\r\nCAM, 3\r\nedited\r\n");
    readFile("a.log", "CAM, 1\r\n");
    const std::string taken = screen.memo().take();
    EXPECT_EQ(taken, "CAM, 1\r\n");
    EXPECT_EQ(survey.ReadLines, "CAM, 1\r\n");
}

// The FMT lines of a text log, found in the keyword pass whatever the blocks.
struct FmtLineCase {
    const char* name;
    std::string log;
    std::vector<std::string> names;  // the types defined, in type order
};

class TextFmtLines : public ::testing::TestWithParam<FmtLineCase> {};

TEST_P(TextFmtLines, AreCollectedInTheSamePass) {
    for (const size_t block : {size_t{1}, size_t{3}, size_t{17}, kLogBlockSize}) {
        FmtCatalogue formats;
        testing::ChunkedSource source(GetParam().log, 1 << 20);
        const LogScan scan = scanTextLog(source, {"CAM", false}, {}, &formats, block);
        std::vector<std::string> names;
        for (int t = 0; t < 256; ++t)
            if (const MessageFormat* f = formats.byType(static_cast<uint8_t>(t))) names.push_back(f->name);
        EXPECT_EQ(names, GetParam().names) << "block " << block;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, TextFmtLines,
    ::testing::Values(
        FmtLineCase{"AtTheStartAndLate", "FMT, 136, 43, CAM, QIHLLeeeccC, TimeUS,GPSTime\r\nCAM, 1\r\n"
                                          "IMU, 2\r\nFMT, 140, 11, LATE, Q, TimeUS\r\n", {"CAM", "LATE"}},
        FmtLineCase{"LastLineWithoutBreak", "CAM, 1\nFMT, 140, 11, END, Q, T", {"END"}},
        FmtLineCase{"CrInsideIsDropped", "FMT, 14\r0, 11, CR, Q, T\r\n", {"CR"}},
        FmtLineCase{"NotAtALineStart", "CAM, FMT, 140, 11, NO, Q, T\r\nXFMT, 141, 11, NO, Q, T\r\n", {}},
        FmtLineCase{"NeedsTheCommaAndSpace", "FMT,140,11,NO,Q,T\r\nFMTX, 141, 11, NO, Q, T\r\n", {}},
        FmtLineCase{"NothingAfterTheEndOfLog", "FMT, 140, 11, A, Q, T\r\n\x1A" "FMT, 141, 11, B, Q, T\r\n", {"A"}},
        FmtLineCase{"LaterDefinitionHolds", "FMT, 140, 11, A, Q, T\r\nFMT, 140, 13, B, QH, T,V\r\n", {"B"}}),
    [](const auto& info) { return std::string(info.param.name); });

// 日志文件, 快速读取, 提取POS, 加照片, 存盘 on the binary sample: the same file as on the text one.
std::string roadOn(const fs::path& log, const testing::TempFolder& exe) {
    Survey survey;
    survey.ExeDir = exe.path().string();
    for (int n : {5, 6, 7, 10, 11, 12}) survey.CamSetV[n] = 1;
    MemoryScreen screen;
    testing::ScriptedBoxes boxes;
    boxes.choose(log.string());
    chooseLog(survey, screen, boxes);
    fastRead(survey, screen, "CAM");
    extractPos(survey, screen);
    addPhotoNames(survey, screen);
    saveResult(survey, screen, boxes);
    return readAll(outputFilePath(survey.ExeDir));
}

TEST(SampleFlight, TheRoadOnTheBinaryLogSavesTheFileOfTheTextLog) {
    const fs::path examples = fs::path(__FILE__).parent_path() / "../../../examples";
    testing::TempFolder a, b;
    const std::string fromText = roadOn(examples / "flight/flight.log", a);
    const std::string fromBinary = roadOn(examples / "flight-bin/flight.bin", b);
    EXPECT_EQ(fromBinary, fromText);
    EXPECT_EQ(std::count(fromText.begin(), fromText.end(), '\n'), 6);
    EXPECT_EQ(fromText.substr(0, 16), "IMG_0001.JPG    ");
}

TEST(SampleFlight, TheBinaryLogReadsAsTheTextLogLineForLine) {
    const fs::path examples = fs::path(__FILE__).parent_path() / "../../../examples";
    for (const char* keyword : {"CAM", "FMT", "GPS", "M"}) {
        Survey text, binary;
        MemoryScreen ts, bs;
        text.LogFileName = (examples / "flight/flight.log").string();
        binary.LogFileName = (examples / "flight-bin/flight.bin").string();
        fastRead(text, ts, keyword);
        fastRead(binary, bs, keyword);
        EXPECT_EQ(bs.memo().text(), ts.memo().text()) << keyword;
        EXPECT_EQ(bs.status()[0].text, ts.status()[0].text) << keyword;
        EXPECT_EQ(binary.ReadLineNumbers, text.ReadLineNumbers) << keyword;
        EXPECT_FALSE(binary.ReadDamage.any());
    }
}

// Each FMT line of the sample says the length of its format, and every value is in the text
// form (Lat and Lng of the GPS lines with their trailing zeros dropped).
TEST(SampleFlight, EachFmtLineSaysTheLengthOfItsFormat) {
    const fs::path examples = fs::path(__FILE__).parent_path() / "../../../examples";
    Survey survey;
    MemoryScreen screen;
    survey.LogFileName = (examples / "flight/flight.log").string();
    fastRead(survey, screen, "FMT, ");
    const std::vector<std::string> lines = testing::splitLines(screen.memo().text());
    ASSERT_EQ(lines.size(), 9u);
    for (const std::string& line : lines) {
        const auto f = parseFmtLine(line);
        ASSERT_TRUE(f) << line;
        size_t length = 3;
        for (const char c : f->format) length += fieldSize(c);
        EXPECT_EQ(f->length, length) << line;
    }
    EXPECT_EQ(survey.LogFormats.byName("CAM")->length, 43);
    fastRead(survey, screen, "GPS, ");
    const std::vector<std::string> gps = testing::splitLines(screen.memo().text());
    ASSERT_EQ(gps.size(), 33u);
    EXPECT_EQ(gps[0], "GPS, 377212686, 3, 282674400, 1946, 14, 0.71, 30.3484544, 100.004582, 571.06, 5.01, 89.7, -0.02, 1");
}

}  // namespace
}  // namespace morvane
