// The binary log read as the lines of its text form: the keyword rule on names, each kind
// of damage with its report, redefinitions and late FMTs, blocks of any size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/failures.h"
#include "core/texts.h"
#include "core/flightlog/binary_log_reader.h"
#include "core/flightlog/text_log_reader.h"
#include "core/platform/codec.h"
#include "tests/support/binary_log_builder.h"
#include "tests/support/byte_sources.h"

namespace morvane {
namespace {

using testing::BinaryLogBuilder;
using testing::chars;
using testing::kFmtOfFmtLine;
using testing::le;

LogScan read(const std::string& bytes, LineSelection sel, size_t chunk = 1 << 20, size_t block = kLogBlockSize,
             FmtCatalogue* formats = nullptr) {
    testing::ChunkedSource source(bytes, chunk);
    return scanBinaryLog(source, sel, {}, formats, block);
}

// CAM (QH), CAMX (Q), CA (H) and EMPT (no fields), one message each after their FMTs.
std::string namesLog() {
    BinaryLogBuilder b;
    b.fmt(140, 13, "CAM", "QH", "TimeUS,V").fmt(141, 11, "CAMX", "Q", "TimeUS").fmt(142, 5, "CA", "H", "V");
    b.fmt(143, 3, "EMPT", "", "");
    b.msg(140, le<uint64_t>(12) + le<uint16_t>(34)).msg(141, le<uint64_t>(5)).msg(142, le<uint16_t>(6)).msg(143, "");
    b.msg(140, le<uint64_t>(99) + le<uint16_t>(1));
    return b.bytes;
}

const std::string kFmtLines = kFmtOfFmtLine + "FMT, 140, 13, CAM, QH, TimeUS,V\r\nFMT, 141, 11, CAMX, Q, TimeUS\r\n"
                                              "FMT, 142, 5, CA, H, V\r\nFMT, 143, 3, EMPT, , \r\n";

struct KeywordCase {
    const char* name;
    std::string keyword;
    std::string kept;
};

class KeywordOnNames : public ::testing::TestWithParam<KeywordCase> {};

TEST_P(KeywordOnNames, KeepsWhatTheTextFormBeginsWith) {
    const LogScan scan = read(namesLog(), {GetParam().keyword, false});
    EXPECT_EQ(scan.kept, GetParam().kept);
    EXPECT_EQ(scan.linesRead, 10);  // 5 FMT and 5 messages
    EXPECT_FALSE(scan.damage.any());
}

INSTANTIATE_TEST_SUITE_P(
    Table, KeywordOnNames,
    ::testing::Values(
        KeywordCase{"ShorterThanTheName", "CA", "CAM, 12, 34\r\nCAMX, 5\r\nCA, 6\r\nCAM, 99, 1\r\n"},
        KeywordCase{"TheName", "CAM", "CAM, 12, 34\r\nCAMX, 5\r\nCAM, 99, 1\r\n"},
        KeywordCase{"NameAndComma", "CAM,", "CAM, 12, 34\r\nCAM, 99, 1\r\n"},
        KeywordCase{"NameCommaSpace", "CAM, ", "CAM, 12, 34\r\nCAM, 99, 1\r\n"},
        KeywordCase{"EndsInsideTheFirstValue", "CAM, 1", "CAM, 12, 34\r\n"},
        KeywordCase{"EndsInsideALaterValue", "CAM, 99, 1", "CAM, 99, 1\r\n"},
        KeywordCase{"LongerThanTheValues", "CAM, 99, 1, 2", ""},
        KeywordCase{"LongerThanANameItBeginsWith", "CAMXY", ""},
        KeywordCase{"NameWithoutFields", "EMPT", "EMPT\r\n"},
        KeywordCase{"BeyondANameWithoutFields", "EMPT,", ""},
        KeywordCase{"SpaceWhereTheCommaIs", "CAM ", ""},
        KeywordCase{"Empty", "", ""},
        KeywordCase{"WithACarriageReturn", "CAM\r", ""},
        KeywordCase{"TheFormats", "FMT", kFmtLines}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BinaryLog, KeepAllGivesEveryLineAndEveryFormatReachesTheCatalogue) {
    FmtCatalogue formats;
    const LogScan scan = read(namesLog(), {{}, true}, 1 << 20, kLogBlockSize, &formats);
    EXPECT_EQ(scan.kept, kFmtLines + "CAM, 12, 34\r\nCAMX, 5\r\nCA, 6\r\nEMPT\r\nCAM, 99, 1\r\n");
    EXPECT_EQ(scan.linesKept, 10);
    ASSERT_NE(formats.byName("CAM"), nullptr);
    EXPECT_EQ(formats.byName("CAM")->fieldOf("V"), 2);
    EXPECT_EQ(formats.byType(128)->columns.size(), 5u);
}

struct DamageCase {
    const char* name;
    std::string log;
    std::string kept;  // keepAll, after the FMT of FMT and the probe's FMT
    LogDamage damage;
};

// Type 150: "P", format QH (13 bytes).
BinaryLogBuilder probeLog() {
    BinaryLogBuilder b;
    b.fmt(150, 13, "P", "QH", "T,V");
    return b;
}
std::string probe(uint64_t t) { return std::string("\xA3\x95\x96", 3) + le<uint64_t>(t) + le<uint16_t>(7); }
std::string probeLine(int t) { return "P, " + std::to_string(t) + ", 7\r\n"; }
const std::string kProbeFmt = kFmtOfFmtLine + "FMT, 150, 13, P, QH, T,V\r\n";

std::vector<DamageCase> damageCases() {
    std::vector<DamageCase> c;
    c.push_back({"CutShort", probeLog().raw(probe(1)).raw(probe(2).substr(0, 9)).bytes, probeLine(1), {1, 9, 0}});
    c.push_back({"Garbage", probeLog().raw(probe(1)).raw("\x01\x02\x03").raw(probe(2)).bytes,
                 probeLine(1) + probeLine(2), {1, 3, 0}});
    c.push_back({"UnknownType", probeLog().raw(std::string("\xA3\x95\xC9\x00\x00", 5)).raw(probe(2)).raw("\xA3\x95\xCA").raw(probe(3)).bytes,
                 probeLine(2) + probeLine(3), {2, 8, 0}});
    c.push_back({"NeverStopsAtAnUnknownType", probeLog().raw("\xA3\x95\x07").raw(probe(1)).raw(probe(2)).bytes,
                 probeLine(1) + probeLine(2), {1, 3, 0}});
    // Near the end, a header whose message would run past the file: the message after it is read.
    {
        BinaryLogBuilder b = probeLog();
        b.fmt(157, 40, "BIG", "Q", "T").raw(std::string("\xA3\x95\x9D\x00", 4)).raw(probe(4));
        c.push_back({"HeaderOverrunsTheFile", b.bytes, "FMT, 157, 40, BIG, Q, T\r\n" + probeLine(4), {1, 4, 0}});
    }
    // A header of a known type inside garbage frames one bogus message, with no look-ahead.
    c.push_back({"BogusMessageInGarbage", probeLog().raw("\xA3\x95\x96").raw(std::string(10, '\x01')).raw(probe(5)).bytes,
                 "P, 72340172838076673, 257\r\n" + probeLine(5), {}});
    // Defined only later: damage where it stands, a message after its FMT.
    {
        BinaryLogBuilder b = probeLog();
        b.raw(std::string("\xA3\x95\x97", 3) + le<uint16_t>(1));
        b.fmt(151, 5, "L", "H", "V").msg(151, le<uint16_t>(2));
        c.push_back({"MessageBeforeItsFmt", b.bytes, "FMT, 151, 5, L, H, V\r\nL, 2\r\n", {1, 5, 0}});
    }
    // A length below 3 defines nothing: the FMT and the type's messages are damage.
    {
        BinaryLogBuilder b = probeLog();
        b.fmt(152, 2, "S", "", "").raw("\xA3\x95\x98").raw(probe(6));
        c.push_back({"FmtLengthBelowThree", b.bytes, probeLine(6), {1, 92, 0}});
    }
    {
        BinaryLogBuilder b = probeLog();
        b.fmt(153, 0, "Z", "", "").raw(probe(6));
        c.push_back({"FmtLengthZero", b.bytes, probeLine(6), {1, 89, 0}});
    }
    // The FMT of FMT may not be changed by a later FMT.
    {
        BinaryLogBuilder b = probeLog();
        b.fmt(128, 90, "FMT", "BBnNZB", "").raw(probe(7));
        c.push_back({"FmtOfFmtRedefined", b.bytes, probeLine(7), {1, 89, 0}});
    }
    // Framed by its length, never decoded: counted apart from the skipped bytes.
    {
        BinaryLogBuilder b = probeLog();
        b.fmt(154, 12, "U", "QX", "T,X").msg(154, std::string(9, '\x05')).fmt(155, 6, "W", "Q", "T").msg(155, "abc");
        b.raw(probe(8));
        c.push_back({"Undecodable", b.bytes, "FMT, 154, 12, U, QX, T,X\r\nFMT, 155, 6, W, Q, T\r\n" + probeLine(8), {0, 0, 2}});
    }
    // Fields that need fewer bytes than the length leave the rest unread.
    {
        BinaryLogBuilder b = probeLog();
        b.fmt(156, 8, "R", "H", "V").msg(156, le<uint16_t>(9) + "xyz");
        c.push_back({"ShorterFieldsThanLength", b.bytes, "FMT, 156, 8, R, H, V\r\nR, 9\r\n", {}});
    }
    return c;
}

class Damage : public ::testing::TestWithParam<DamageCase> {};

TEST_P(Damage, IsSkippedToldAndTheRestRead) {
    const DamageCase& c = GetParam();
    for (const size_t chunk : {size_t{1}, size_t{5}, size_t{1} << 20}) {
        for (const size_t block : {size_t{1}, size_t{100}, kLogBlockSize}) {
            const LogScan scan = read(c.log, {{}, true}, chunk, block);
            EXPECT_EQ(scan.kept, kProbeFmt + c.kept) << "chunk " << chunk << " block " << block;
            EXPECT_EQ(scan.damage.places, c.damage.places);
            EXPECT_EQ(scan.damage.bytes, c.damage.bytes);
            EXPECT_EQ(scan.damage.undecodable, c.damage.undecodable);
        }
    }
    // A whole log file, its blocks read at their offsets by threads.
    for (const size_t block : {size_t{1}, size_t{100}, kLogBlockSize}) {
        testing::MemoryFile file(c.log);
        const LogScan scan = scanBinaryLog(file, {{}, true}, {}, nullptr, block, true);
        EXPECT_EQ(scan.kept, kProbeFmt + c.kept) << "at offsets, block " << block;
        EXPECT_EQ(scan.damage.places, c.damage.places);
        EXPECT_EQ(scan.damage.bytes, c.damage.bytes);
        EXPECT_EQ(scan.damage.undecodable, c.damage.undecodable);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Damage, ::testing::ValuesIn(damageCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BinaryLog, ALaterFmtRedefinesTheTypeFromWhereItStands) {
    BinaryLogBuilder b;
    b.fmt(140, 11, "CAM", "Q", "TimeUS").msg(140, le<uint64_t>(1));
    b.fmt(140, 13, "CAM", "QH", "TimeUS,V").msg(140, le<uint64_t>(2) + le<uint16_t>(3));
    b.fmt(140, 5, "TRIG", "h", "V").msg(140, le<int16_t>(-4));
    FmtCatalogue formats;
    const LogScan scan = read(b.bytes, {"CAM", false}, 1 << 20, kLogBlockSize, &formats);
    EXPECT_EQ(scan.kept, "CAM, 1\r\nCAM, 2, 3\r\n");
    EXPECT_EQ(formats.byType(140)->name, "TRIG");
    EXPECT_EQ(read(b.bytes, {"TRIG", false}).kept, "TRIG, -4\r\n");
}

// The first FMT is known by its type (128), length (89) and format (BBnNZ): damaged name
// bytes do not refuse the flight, and the FMT of FMT keeps its own definition.
TEST(BinaryLog, AFirstFmtWithADamagedNameIsRead) {
    BinaryLogBuilder b;
    b.bytes[8] = '\x99';  // the name's bytes: "FMT\x99"
    b.fmt(140, 13, "CAM", "QH", "TimeUS,V").msg(140, le<uint64_t>(12) + le<uint16_t>(34));
    FmtCatalogue formats;
    const LogScan scan = read(b.bytes, {"CAM", false}, 1 << 20, kLogBlockSize, &formats);
    EXPECT_EQ(scan.kept, "CAM, 12, 34\r\n");
    EXPECT_FALSE(scan.damage.any());
    ASSERT_NE(formats.byType(128), nullptr);
    EXPECT_EQ(formats.byType(128)->name, "FMT");
    EXPECT_EQ(formats.byType(140)->columns, (std::vector<std::string>{"TimeUS", "V"}));
    EXPECT_EQ(read(b.bytes, {"FMT, 140", false}).kept, "FMT, 140, 13, CAM, QH, TimeUS,V\r\n");
}

TEST(BinaryLog, ANameWithALineBreakIsWrittenWithASpace) {
    BinaryLogBuilder b;
    b.fmt(140, 5, "A\nB", "H", "V").msg(140, le<uint16_t>(1));
    EXPECT_EQ(read(b.bytes, {"A B, ", false}).kept, "A B, 1\r\n");
}

struct NotBinaryCase {
    const char* name;
    std::string log;
};

class NotABinaryLog : public ::testing::TestWithParam<NotBinaryCase> {};

TEST_P(NotABinaryLog, IsAFailureWithAClearText) {
    try {
        read(GetParam().log, {"CAM", false});
        FAIL() << "no failure";
    } catch (const Failure& f) {
        // The command line's text is the English; the window's, the shown language.
        EXPECT_NE(f.commandLineMessage().find("binary log"), std::string::npos) << f.commandLineMessage();
        EXPECT_EQ(f.message(), texts::notBinaryLog());
    }
}

std::string fmtOfFmtWith(uint8_t length, std::string_view format) {
    return std::string("\xA3\x95\x80\x80", 4) + static_cast<char>(length) + chars("FMT", 4) + chars(format, 16) +
           chars("Type,Length,Name,Format,Columns", 64);
}

INSTANTIATE_TEST_SUITE_P(
    Table, NotABinaryLog,
    ::testing::Values(NotBinaryCase{"HeaderOnly", "\xA3\x95\x80"},
                      NotBinaryCase{"CutInsideTheFirstFmt", BinaryLogBuilder().bytes.substr(0, 88)},
                      NotBinaryCase{"WrongLength", fmtOfFmtWith(90, "BBnNZ") + std::string(1, '\0')},
                      NotBinaryCase{"WrongFormat", fmtOfFmtWith(89, "BBnNN")},
                      NotBinaryCase{"DefinesAnotherType", std::string("\xA3\x95\x80\x81", 4) + fmtOfFmtWith(89, "BBnNZ").substr(4)}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(BinaryLog, CountsMessagesAndTellsProgressEveryHundredThousand) {
    BinaryLogBuilder b;
    b.fmt(140, 5, "V", "H", "V");
    const std::string one = std::string("\xA3\x95\x8C", 3) + le<uint16_t>(1);
    for (int i = 0; i < 250000; ++i) b.raw(one);
    std::vector<int64_t> progress;
    testing::ChunkedSource source(b.bytes, 1 << 20);
    const LogScan scan = scanBinaryLog(source, {"FMT", false}, [&](int64_t n) { progress.push_back(n); });
    EXPECT_EQ(scan.linesRead, 250002);
    EXPECT_EQ(scan.linesKept, 2);
    EXPECT_EQ(progress, (std::vector<int64_t>{100000, 200000}));
}

}  // namespace
}  // namespace morvane
