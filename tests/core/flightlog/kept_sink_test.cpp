// The kept lines handed on while the read goes on (a conversion): what reaches the sink and
// what the read returns at its end are, joined, what a read that holds everything keeps,
// and a log cut short is still told. Each read is far larger than one batch.
#include <gtest/gtest.h>

#include <string>

#include "core/flightlog/binary_log_reader.h"
#include "core/flightlog/log_read.h"
#include "core/flightlog/text_log_parts.h"
#include "core/flightlog/text_log_reader.h"
#include "tests/support/binary_log_builder.h"
#include "tests/support/byte_sources.h"

namespace morvane {
namespace {

std::string textLog(bool cutShort) {
    std::string log = "FMT, 9, 23, CAM, QIHLLe, TimeUS,I,H,Lat,Lng,Alt\r\n";
    for (int i = 0; i < 400000; ++i)
        log += "CAM, " + std::to_string(i) + ", 1, 2, 30.3484123, 120.1234567, 12.5\r\n" + (i % 3 ? "\rGPS, x\n" : "");
    log += cutShort ? "CAM, 9, 1" : "CAM, 9, 1, 2, 3, 4, 5";
    return log;
}

enum class Read { Sequential, InParts, Kind };

struct Case {
    const char* name;
    Read read;
    bool cutShort;
};

class KeptSink : public ::testing::TestWithParam<Case> {};

LogScan readBy(Read read, const std::string& log, LineSelection selection) {
    testing::MemoryFile file(log);
    switch (read) {
    case Read::Sequential: return scanTextLog(file, selection, {}, nullptr, 65536);
    case Read::InParts: return readTextLogInParts(file, 4, selection, {}, nullptr, 1 << 20);
    case Read::Kind: break;
    }
    return readLog(file, selection);
}

TEST_P(KeptSink, HandsOnWhatAWholeReadKeeps) {
    const Case c = GetParam();
    const std::string log = textLog(c.cutShort);
    const LogScan whole = readBy(c.read, log, {{}, true});
    std::string streamed;
    int calls = 0;
    const morvane::KeptSink sink = [&](std::string_view lines) {
        ++calls;
        ASSERT_TRUE(lines.ends_with("\r\n"));
        streamed.append(lines);
    };
    const LogScan scan = readBy(c.read, log, {{}, true, &sink});
    EXPECT_GT(calls, 1);
    EXPECT_LT(scan.kept.size(), size_t{16} << 20);
    EXPECT_EQ(streamed + scan.kept, whole.kept);
    EXPECT_EQ(scan.linesRead, whole.linesRead);
    EXPECT_EQ(scan.linesKept, whole.linesKept);
    EXPECT_EQ(scan.damage.cutShort, whole.damage.cutShort);
    if (c.read == Read::Kind) EXPECT_EQ(scan.damage.cutShort, c.cutShort);
}

INSTANTIATE_TEST_SUITE_P(Reads, KeptSink,
                         ::testing::Values(Case{"Sequential", Read::Sequential, false},
                                           Case{"InParts", Read::InParts, false},
                                           Case{"KindWhole", Read::Kind, false},
                                           Case{"KindCutShort", Read::Kind, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(KeptSinkBinary, HandsOnWhatAWholeReadKeeps) {
    testing::BinaryLogBuilder b;
    b.fmt(9, 15, "CAM", "QI", "TimeUS,I");
    for (uint32_t i = 0; i < 600000; ++i) b.msg(9, std::string(8, static_cast<char>(i)) + std::string(reinterpret_cast<const char*>(&i), 4));
    testing::MemoryFile wholeFile(b.bytes);
    const LogScan whole = scanBinaryLog(wholeFile, {{}, true});
    std::string streamed;
    const morvane::KeptSink sink = [&](std::string_view lines) { streamed.append(lines); };
    testing::MemoryFile file(b.bytes);
    const LogScan scan = scanBinaryLog(file, {{}, true, &sink});
    EXPECT_FALSE(streamed.empty());
    EXPECT_EQ(streamed + scan.kept, whole.kept);
    EXPECT_EQ(scan.linesKept, whole.linesKept);
    EXPECT_EQ(whole.linesKept, 600002);  // the two FMT lines and the CAM lines
}

}  // namespace
}  // namespace morvane
