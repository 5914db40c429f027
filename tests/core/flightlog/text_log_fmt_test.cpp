// The FMT lines that the keyword read collects in its one pass: found wherever the line
// kernel, the kept lines or a run of kept lines meet a line start, whatever the blocks and
// whatever the keyword, and the kept lines the same as without them.
#include <gtest/gtest.h>

#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "core/flightlog/text_log_reader.h"
#include "tests/support/byte_sources.h"
#include "tests/support/references.h"

namespace morvane {
namespace {

const LineSelection kSelections[] = {{"CAM", false}, {"F", false}, {"FMT", false}, {"FMT, ", false},
                                     {"", false},    {"", true},   {"\r", false},  {"FM\r", false}};

// Reads log with each selection and block size; the catalogue must be the model's and the
// same for all, the lines those of the read without FMT lines.
void expectFormats(const std::string& log, const std::string& wantFormats, const std::vector<size_t>& blocks) {
    for (const LineSelection& sel : kSelections) {
        const LogScan want = testing::modelScan(log, sel);
        for (const size_t block : blocks) {
            SCOPED_TRACE("keyword \"" + std::string(sel.keyword) + "\" keepAll " + std::to_string(sel.keepAll) +
                         " block " + std::to_string(block));
            FmtCatalogue formats;
            testing::ChunkedSource source(log, block);
            const LogScan got = scanTextLog(source, sel, {}, &formats, block);
            EXPECT_EQ(testing::describeFormats(formats), wantFormats);
            EXPECT_EQ(got.linesRead, want.linesRead);
            EXPECT_EQ(got.linesKept, want.linesKept);
            EXPECT_EQ(got.kept, want.kept);
        }
    }
}

std::string fmtLine(int type, const std::string& name) {
    return "FMT, " + std::to_string(type) + ", 11, " + name + ", Q, TimeUS";
}

std::string defined(int type, const std::string& name) { return std::to_string(type) + " 11 " + name + " Q TimeUS\n"; }

struct FmtCase {
    const char* name;
    std::string log;
    std::string formats;  // describeFormats of what must be defined
    friend void PrintTo(const FmtCase& c, std::ostream* os) { *os << c.name; }
};

class LogScanFmt : public ::testing::TestWithParam<FmtCase> {};

TEST_P(LogScanFmt, CollectsWhatTheLineRulesGive) {
    const FmtCase& c = GetParam();
    ASSERT_EQ(testing::describeFormats(testing::modelFormats(c.log)), c.formats) << "the case itself";
    expectFormats(c.log, c.formats, {1, 2, 3, 4, 5, 6, 7, 63, 64, 65, 100, kLogBlockSize});
}

const std::string kPad(61, 'x');  // puts the next line start at the edge of a 64-byte vector

INSTANTIATE_TEST_SUITE_P(
    Table, LogScanFmt,
    ::testing::Values(
        FmtCase{"AtTheLogsStart", fmtLine(140, "A") + "\r\nGPS, 1\r\n", defined(140, "A")},
        FmtCase{"AcrossVectorAndBlockEnds",
                kPad + "\r\n" + fmtLine(140, "A") + "\r\n" + kPad + "\n" + fmtLine(141, "B") + "\r\n" + kPad +
                    "\r\n" + fmtLine(142, "C"),
                defined(140, "A") + defined(141, "B") + defined(142, "C")},
        FmtCase{"AfterALoneCrIsNoLineStart", "GPS, 1\r" + fmtLine(140, "NO") + "\r\n", ""},
        FmtCase{"CrsAtTheStartAndInsideAreDropped",
                "\r" + fmtLine(140, "A") + "\r\nF\rM\r\rT, 141, 11, B, Q, TimeUS\r\nFMT, 142, 1\r1, C, Q, TimeUS\n",
                defined(140, "A") + defined(141, "B") + defined(142, "C")},
        FmtCase{"NothingAfterTheEndOfLog", fmtLine(140, "A") + "\r\n\x1A" + fmtLine(141, "B") + "\r\n",
                defined(140, "A")},
        FmtCase{"EndOfLogAtTheStart", "\x1A\r\n" + fmtLine(140, "A") + "\r\n", ""},
        FmtCase{"EndOfLogByteInsideALineIsOrdinary", "GPS\x1A\r\n" + fmtLine(140, "A") + "\r\n", defined(140, "A")},
        FmtCase{"NeedsTheCommaAndTheSpace",
                "FMT,140,11,NO,Q,T\r\nFMT ,141,11,NO,Q,T\r\nFMTU, 142, 11, NO, Q, T\r\nFMT\r\nF\r\nFM", ""},
        FmtCase{"AmongKeptRuns",
                "CAM, 1\r\nCAM, 2\r\n" + fmtLine(140, "A") + "\r\nFTN, 1\r\n" + fmtLine(141, "B") + "\r\n" +
                    fmtLine(142, "C") + "\r\nCAM, 3\r\n" + fmtLine(143, "D"),
                defined(140, "A") + defined(141, "B") + defined(142, "C") + defined(143, "D")},
        FmtCase{"TooLongIsNone", fmtLine(140, "A") + "," + std::string(4096, 'c') + "\r\n" + fmtLine(141, "B"),
                defined(141, "B")},
        FmtCase{"LaterDefinitionHolds", fmtLine(140, "A") + "\r\nCAM\r\n" + fmtLine(140, "B") + "\r\n",
                defined(140, "B")}),
    [](const auto& info) { return std::string(info.param.name); });

// Logs made of lines that look like FMT lines, kept lines, runs of both, CRs where they
// matter and now and then the end of the log, read with random blocks.
TEST(LogScanFmtRandom, LogLikeTextsGiveTheModelsFormats) {
    std::mt19937 rng(20261224);
    const std::vector<std::string> lines = {
        fmtLine(140, "A"), fmtLine(141, "B"), "FMT, 142, 19, C, QHI, TimeUS,X,Y", "FMT,143,11,N,Q,T", "FMTU, 1, 2",
        "F\rMT, 144, 11, D, Q, T", "\rFMT, 145, 11, E, Q, T", "FTN, 1", "CAM, 1, 2", "CAM", "GPS, 3", "\r", "",
        "F", "FM", "FMT, ", "\x1A", "x\x1A" "FMT, 146, 11, NO, Q, T"};
    for (int round = 0; round < 400; ++round) {
        std::string log;
        const int count = std::uniform_int_distribution<int>(0, 60)(rng);
        for (int i = 0; i < count; ++i) {
            const std::string& l = lines[rng() % lines.size()];
            if (l == "\x1A" && rng() % 4) continue;  // the end of the log, now and then only
            log += l;
            log += std::array<const char*, 3>{"\r\n", "\n", "\r\r\n"}[rng() % 3];
        }
        if (rng() % 2 && !log.empty()) log.pop_back();
        const std::string want = testing::describeFormats(testing::modelFormats(log));
        const size_t block = std::uniform_int_distribution<size_t>(1, 200)(rng);
        SCOPED_TRACE("round " + std::to_string(round));
        expectFormats(log, want, {block});
    }
}

}  // namespace
}  // namespace morvane
