// The format each kept line stands under, as the read records it once (recordKept) and the
// later steps take it by index (ofKeptLine) or meet it in one walk (InForce): the one defined
// last before the line under its name, through redefinitions of a type, other types of the
// same name, a type number taken by another name and lines before any FMT; in text logs (one
// pass and in parts) and binary ones. Lines that are not the read's own are resolved afresh.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "core/check/trigger_lines.h"
#include "core/flightlog/log_read.h"
#include "core/flightlog/text_log_parts.h"
#include "tests/support/binary_log_builder.h"
#include "tests/support/byte_sources.h"

namespace morvane {
namespace {

using testing::BinaryLogBuilder;

struct KeptCase {
    const char* name;
    std::string log;
    const char* keyword;
    bool text;
    // Per kept line, "type format;" of the definition it stands under, "-;" for none.
    const char* inForce;
};

std::string fmtLine(int type, const char* name, const char* format, const char* columns) {
    return "FMT, " + std::to_string(type) + ", 20, " + name + ", " + format + ", " + columns + "\r\n";
}

// A binary log of definitions, each followed by its count of messages (fields all zero);
// the formats use Q and H only.
struct Definition {
    uint8_t type;
    const char* name;
    const char* format;
    const char* columns;
    int messages;
};

std::string binaryLog(std::initializer_list<Definition> definitions) {
    BinaryLogBuilder b;
    for (const Definition& d : definitions) {
        size_t payload = 0;
        for (const char* c = d.format; *c; ++c) payload += *c == 'Q' ? 8 : 2;
        b.fmt(d.type, static_cast<uint8_t>(3 + payload), d.name, d.format, d.columns);
        for (int m = 0; m < d.messages; ++m) b.msg(d.type, std::string(payload, '\0'));
    }
    return b.bytes;
}

const KeptCase kCases[] = {
    {"TextRedefinedMidLog",
     fmtLine(140, "CAM", "QIHLL", "TimeUS,GPSTime,GPSWeek,Lat,Lng") + "CAM, 1, 2, 3, 4, 5\r\nCAM, 2, 2, 3, 4, 5\r\n" +
         fmtLine(140, "CAM", "QIHeeLL", "TimeUS,GPSTime,GPSWeek,Alt,RelAlt,Lat,Lng") + "CAM, 3, 2, 3, 9, 9, 4, 5\r\n",
     "CAM", true, "140 QIHLL;140 QIHLL;140 QIHeeLL;"},
    // A line before any FMT of its name takes the latest of the name; one whose name is never
    // defined has none.
    {"TextLinesBeforeAnyFmt",
     "CAM, 0\r\nCTUN, 1\r\n" + fmtLine(140, "CAM", "QI", "TimeUS,I") + "CAM, 1, 0\r\n" +
         fmtLine(140, "CAM", "QB", "TimeUS,I") + "CAM, 2, 0\r\nCTUN, 2\r\n",
     "C", true, "140 QB;-;140 QI;140 QB;-;"},
    {"TextTwoNamesInterleaved",
     fmtLine(130, "GPS", "QI", "TimeUS,GMS") + fmtLine(131, "GPA", "Qf", "TimeUS,HAcc") + "GPS, 1, 1\r\nGPA, 1, 0.5\r\n" +
         fmtLine(131, "GPA", "Qff", "TimeUS,HAcc,VAcc") + "GPS, 2, 2\r\nGPA, 2, 0.5, 0.7\r\n" +
         fmtLine(132, "GPS", "QIH", "TimeUS,GMS,GWk") + "GPA, 3, 0.5, 0.7\r\nGPS, 3, 3, 2300\r\n",
     "GP", true, "130 QI;131 Qf;130 QI;131 Qff;131 Qff;132 QIH;"},
    {"BinarySameTypeRedefined", binaryLog({{140, "CAM", "QH", "TimeUS,Img", 2}, {140, "CAM", "QHH", "TimeUS,Img,Seq", 1}}),
     "CAM", false, "140 QH;140 QH;140 QHH;"},
    // CAM on 140, then another type of the name (141), then 140 again redefined: each line by
    // the definition of its name made last before it.
    {"BinaryOtherTypeOfTheName",
     binaryLog({{140, "CAM", "QH", "TimeUS,Img", 1}, {141, "CAM", "QHH", "TimeUS,Img,Seq", 1}, {140, "CAM", "Q", "TimeUS", 1}}),
     "CAM", false, "140 QH;141 QHH;140 Q;"},
    // Type 140 is CAM, then CAMX: the CAM line keeps its definition though the catalogue's CAM
    // by name is gone.
    {"BinaryTypeTakenByAnotherName", binaryLog({{140, "CAM", "QH", "TimeUS,Img", 1}, {140, "CAMX", "Q", "TimeUS", 1}}), "CAM",
     false, "140 QH;140 Q;"},
};

using Resolve = std::function<const MessageFormat*(std::string_view line, size_t index, size_t count)>;

std::string inForce(const std::vector<std::string_view>& lines, const Resolve& resolve) {
    std::string out;
    for (size_t i = 0; i < lines.size(); ++i) {
        const MessageFormat* f = resolve(lines[i], i, lines.size());
        out += f ? std::to_string(f->type) + " " + f->format + ";" : "-;";
    }
    return out;
}

// The recorded formats by index, the same resolved afresh line by line, and in one walk.
void expectInForce(const FmtCatalogue& formats, const std::string& kept, const std::string& want, const std::string& where) {
    const std::vector<std::string_view> lines = check::keptLines(kept);
    EXPECT_EQ(inForce(lines, [&](std::string_view l, size_t i, size_t n) { return formats.ofKeptLine(l, int64_t(i), n); }),
              want)
        << where;
    EXPECT_EQ(inForce(lines, [&](std::string_view l, size_t i, size_t) { return formats.ofLineAt(l, int64_t(i)); }), want)
        << where;
    FmtCatalogue::InForce walk(formats);
    EXPECT_EQ(inForce(lines, [&](std::string_view l, size_t, size_t) { return walk.next(l); }), want) << where;
}

class KeptFormats : public ::testing::TestWithParam<KeptCase> {};

TEST_P(KeptFormats, EachKeptLineTakesTheDefinitionInForceWhereItStands) {
    const KeptCase& c = GetParam();
    testing::ChunkedSource source(c.log, 7);
    FmtCatalogue formats;
    const LogScan scan = readLog(source, {c.keyword, false}, {}, &formats);
    formats.recordKept(scan.kept);
    expectInForce(formats, scan.kept, c.inForce, "one pass");
}

INSTANTIATE_TEST_SUITE_P(Logs, KeptFormats, ::testing::ValuesIn(kCases), [](const auto& info) { return std::string(info.param.name); });

// A text log read in parts, with the parts' borders anywhere: the same formats per line.
TEST(KeptFormatsInParts, AReadInPartsRecordsTheSame) {
    for (const KeptCase& c : kCases) {
        if (!c.text) continue;
        for (size_t chunk : {size_t{1}, size_t{17}, size_t{64}, c.log.size()}) {
            testing::MemoryFile source(c.log);
            FmtCatalogue formats;
            const LogScan scan = readTextLogInParts(source, 3, {c.keyword, false}, {}, &formats, chunk);
            formats.recordKept(scan.kept);
            expectInForce(formats, scan.kept, c.inForce, std::string(c.name) + " chunk " + std::to_string(chunk));
        }
    }
}

// Lines that are not those recorded (another count: a text set by hand, a read after the
// recording) are resolved as they stand, never by a stale index.
TEST(KeptFormatsElsewhere, OtherLinesAreResolvedAfresh) {
    const KeptCase& c = kCases[1];  // TextLinesBeforeAnyFmt
    testing::ChunkedSource source(c.log, 1 << 20);
    FmtCatalogue formats;
    const LogScan scan = readLog(source, {c.keyword, false}, {}, &formats);
    formats.recordKept(scan.kept);
    // Among as many lines as were recorded, an index gives what was recorded there (a CAM
    // line under QI); a line of another message there (edited since the read) and any line
    // among another count are resolved as they stand.
    ASSERT_NE(formats.ofKeptLine("CAM, 1", 2, 5), nullptr);
    EXPECT_EQ(formats.ofKeptLine("CAM, 1", 2, 5)->format, "QI");
    EXPECT_EQ(formats.ofKeptLine("CTUN, 1", 2, 5), nullptr);
    EXPECT_EQ(formats.ofKeptLine("CTUN, 1", 2, 6), nullptr);
    ASSERT_NE(formats.ofKeptLine("CAM, 9", 0, 6), nullptr);
    EXPECT_EQ(formats.ofKeptLine("CAM, 9", 0, 6)->format, "QB");
    // Nothing recorded: every line resolved as it stands.
    FmtCatalogue unrecorded = formats;
    unrecorded.recordKept({});
    EXPECT_EQ(inForce(check::keptLines(scan.kept),
                      [&](std::string_view l, size_t i, size_t n) { return unrecorded.ofKeptLine(l, int64_t(i), n); }),
              c.inForce);
    // A cleared catalogue forgets what it recorded.
    formats.clear();
    EXPECT_EQ(formats.ofKeptLine("CAM, 1, 0", 2, 5), nullptr);
}

}  // namespace
}  // namespace morvane
