// Runs of kept lines go from line to line without the line kernel: the line rules, the
// counts and the progress lines must come out as they do for scattered kept lines.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/flightlog/text_log_reader.h"
#include "tests/support/byte_sources.h"

namespace morvane {
namespace {

// One log with the number of lines the scan must count and the text it must keep. Kept lines are
// expected to end in CR LF whatever ended them in the log.
struct RunCase {
    const char* name;
    std::string log;
    std::string keyword;
    int64_t linesRead;
    std::string kept;
};

class KeptRuns : public ::testing::TestWithParam<RunCase> {};

TEST_P(KeptRuns, KeepWhatTheLineRulesKeep) {
    const RunCase& c = GetParam();
    for (size_t chunk : {size_t{1}, size_t{5}, size_t{4096}}) {
        testing::ChunkedSource source(c.log, chunk);
        const LogScan s = scanTextLog(source, {c.keyword, false});
        EXPECT_EQ(s.kept, c.kept) << chunk;
        EXPECT_EQ(s.linesRead, c.linesRead) << chunk;
    }
}

// A CR without an LF ends no line and is dropped from the kept text, so "CAM\r,2\r\r\n" comes out
// as "CAM,2\r\n". A last line without an LF is still counted and kept. The line that starts with
// the end-of-log byte is not counted, hence 2 there. A keyword holding a CR or LF keeps nothing,
// even where the log has those very bytes.
INSTANTIATE_TEST_SUITE_P(
    Scan, KeptRuns,
    ::testing::Values(
        RunCase{"CrLf", "CAM,1\r\nCAM,2\r\nCAM,3\r\n", "CAM", 3, "CAM,1\r\nCAM,2\r\nCAM,3\r\n"},
        RunCase{"LfOnly", "CAM,1\nCAM,2\nCAM,3", "CAM", 3, "CAM,1\r\nCAM,2\r\nCAM,3\r\n"},
        RunCase{"LoneCrInside", "CAM,1\r\nCAM\r,2\r\r\nCAM,3\r\n", "CAM", 3, "CAM,1\r\nCAM,2\r\nCAM,3\r\n"},
        RunCase{"CrInTheKeywordPlace", "CAM,1\r\nCA\rM,2\r\nC\r\n", "CAM", 3, "CAM,1\r\nCAM,2\r\n"},
        RunCase{"EndOfLogAfterARun", "CAM,1\r\nCAM,2\r\n\x1A" "CAM,3\r\n", "CAM", 2, "CAM,1\r\nCAM,2\r\n"},
        RunCase{"KeywordAloneAtTheEnd", "CAM,1\r\nCAM", "CAM", 2, "CAM,1\r\nCAM\r\n"},
        RunCase{"KeywordWithALineEnd", "C\nC\nC\n", "C\n", 3, ""},
        RunCase{"KeywordWithACr", "CA\rM\r\nCA\rM\r\n", "CA\r", 2, ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(KeptRuns, ShowProgressEveryHundredThousandLines) {
    std::string log;
    for (int i = 0; i < 200001; ++i) log += "CAM,1\r\n";
    // Each line has 7 bytes and 65536 = 9362 x 7 + 2, so successive chunk edges fall at different
    // places within a line.
    testing::ChunkedSource source(log, 1 << 16);
    std::vector<int64_t> progress;
    const LogScan s = scanTextLog(source, {"CAM", false}, [&](int64_t n) { progress.push_back(n); });
    EXPECT_EQ(s.linesKept, 200001);
    EXPECT_EQ(s.kept, log);
    EXPECT_EQ(progress, (std::vector<int64_t>{100000, 200000}));
}

}  // namespace
}  // namespace morvane
