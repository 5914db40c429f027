// The kept text is reserved from the source's size hint: a wrong hint must never change the
// lines, and a hint far above what is kept must not leave the text holding its room.
#include <gtest/gtest.h>

#include <string>

#include "core/flightlog/text_log_reader.h"
#include "tests/support/byte_sources.h"

namespace morvane {
namespace {

class HintedSource : public testing::ChunkedSource {
public:
    HintedSource(std::string_view bytes, size_t hint) : ChunkedSource(bytes, 4096), hint_(hint) {}
    size_t sizeHint() const override { return hint_; }

private:
    size_t hint_;
};

std::string lines(const char* line, int count, const char* end) {
    std::string s;
    for (int i = 0; i < count; ++i) s.append(line).append(end);
    return s;
}

struct HintCase {
    const char* name;
    std::string log;
    size_t hint;
    std::string keyword;
    std::string kept;
};

class SizeHint : public ::testing::TestWithParam<HintCase> {};

TEST_P(SizeHint, NeverChangesTheKeptLines) {
    const HintCase& c = GetParam();
    HintedSource source(c.log, c.hint);
    const LogScan s = scanTextLog(source, {c.keyword, false});
    EXPECT_EQ(s.kept, c.kept);
}

// LF-only lines grow by one byte each when kept, past a reservation of the log's size.
const std::string kLfLog = lines("CAM,1", 50000, "\n");
const std::string kLfKept = lines("CAM,1", 50000, "\r\n");
const std::string kCrLfLog = lines("CAM,1,2", 20000, "\r\n");

INSTANTIATE_TEST_SUITE_P(Scan, SizeHint,
                         ::testing::Values(HintCase{"None", kCrLfLog, 0, "CAM", kCrLfLog},
                                           HintCase{"Exact", kCrLfLog, kCrLfLog.size(), "CAM", kCrLfLog},
                                           HintCase{"TooSmall", kCrLfLog, 1, "CAM", kCrLfLog},
                                           HintCase{"TooLarge", kCrLfLog, size_t{1} << 30, "CAM", kCrLfLog},
                                           HintCase{"LfLinesOutgrowTheLog", kLfLog, kLfLog.size(), "CAM", kLfKept},
                                           HintCase{"NoKeywordKeepsNothing", kCrLfLog, kCrLfLog.size(), "", ""}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SizeHint, OfAHugeLogWithFewKeptLinesLeavesASmallText) {
    const std::string log = lines("GPS,1", 1000, "\r\n") + "CAM,1\r\n";
    HintedSource source(log, size_t{4} << 30);
    const LogScan s = scanTextLog(source, {"CAM", false});
    EXPECT_EQ(s.kept, "CAM,1\r\n");
    EXPECT_LT(s.kept.capacity(), size_t{1} << 20);
}

}  // namespace
}  // namespace morvane
