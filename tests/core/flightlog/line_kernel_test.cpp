// The vector kernels of the keyword read against the byte-by-byte one, and the whole read
// against the line rules written out plainly, on random logs rich in the bytes that matter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "core/flightlog/line_kernel.h"
#include "core/flightlog/text_log_reader.h"
#include "tests/support/byte_sources.h"
#include "tests/support/references.h"

namespace morvane {
namespace {

// Random bytes drawn mostly from those the scan treats specially.
std::string randomBytes(std::mt19937& rng, size_t size, int lfPercent) {
    static const char special[] = {'\n', '\r', 0x1A, 'C', 'A', 'M', '\0', ',', 'F', 'T', ' '};
    std::string s(size, 'x');
    // The array comes from a brace list and has no closing NUL, so sizeof counts its eleven bytes
    // and pick draws an index from 0 to 10. The '\0' among them is a byte to draw like the others.
    std::uniform_int_distribution<int> pct(0, 99), pick(0, sizeof special - 1), any(0, 255);
    for (char& c : s) {
        // A single roll from 0 to 99 is split into three shares, so the tests must stay in this
        // order. With lfPercent 10, rolls 0 to 9 give an LF, 10 to 39 a special byte and 40 to 99
        // any byte value. With 95, the rolls 95 to 99 all land in the special share.
        const int r = pct(rng);
        if (r < lfPercent) c = '\n';
        else if (r < lfPercent + 30) c = special[pick(rng)];
        else c = static_cast<char>(any(rng));
    }
    return s;
}

TEST(LineKernel, EveryKernelAgreesWithThePortableOne) {
    const auto kernels = lineKernels();
    ASSERT_STREQ(kernels.front().name, "portable");
    std::mt19937 rng(20261222);
    const uint64_t limits[] = {1, 2, 3, 7, 64, 65, UINT64_MAX};
    for (int round = 0; round < 3000; ++round) {
        const size_t size = std::uniform_int_distribution<size_t>(0, 300)(rng);
        const int lfPercent = std::array{0, 2, 10, 50, 95}[static_cast<size_t>(round % 5)];
        std::string data = randomBytes(rng, size, lfPercent);
        // Offsets that are not aligned, and ends short of a vector.
        const size_t from = size ? std::uniform_int_distribution<size_t>(0, std::min<size_t>(size, 70))(rng) : 0;
        const bool startsLine = round % 2 == 0;
        const std::string_view keyword =
            std::array<std::string_view, 5>{"C", "CAM", "", "\n", "FMT"}[static_cast<size_t>(round % 5)];
        // The round number picks the settings by its remainders of 2, 3, 5 and 7, so the
        // combinations repeat after 210 rounds. The keyword and lfPercent both use the remainder
        // of 5 and move together: "CAM" meets texts with 2 percent LF, "\n" those with 50.
        // Changing the length of one list changes these pairings.
        const uint64_t limit = limits[static_cast<size_t>(round) % std::size(limits)];
        const char* p = data.data() + from;
        const char* end = data.data() + data.size();
        const LineTargets targets{keyword, round % 3 != 0};
        const LineStep want = scanLineStartsPortable(p, end, startsLine, targets, limit);
        for (const auto& k : kernels) {
            const LineStep got = k.run(p, end, startsLine, targets, limit);
            SCOPED_TRACE(std::string(k.name) + " round " + std::to_string(round));
            // Distances from p are compared, not the pointers, because GoogleTest prints a char
            // pointer as text, which would not show where a kernel stopped.
            EXPECT_EQ(got.stop - p, want.stop - p);
            EXPECT_EQ(got.lineEnds, want.lineEnds);
            EXPECT_EQ(got.candidate, want.candidate);
        }
    }
}

// One worked kernel call. The offset in stop counts from the first byte, and lineEnds counts the
// LFs before it: "GPS\nCAM" stops at 4 after one line end. The name becomes part of the test's
// name, so it must be unique in its table and fit GoogleTest's rules for names.
struct KernelCase {
    const char* name;
    std::string bytes;
    bool startsLine;
    // The kernel returns right after this many LFs, even when it has met no candidate.
    uint64_t limit;
    ptrdiff_t stop;
    uint64_t lineEnds;
    bool candidate;
};

// The portable kernel is in the list too, so the tables hold it to worked values, while the random
// test above takes its result as the reference.
void expectStop(const KernelCase& c, LineTargets targets) {
    for (const auto& k : lineKernels()) {
        SCOPED_TRACE(k.name);
        const LineStep s = k.run(c.bytes.data(), c.bytes.data() + c.bytes.size(), c.startsLine, targets, c.limit);
        EXPECT_EQ(s.stop - c.bytes.data(), c.stop);
        EXPECT_EQ(s.lineEnds, c.lineEnds);
        EXPECT_EQ(s.candidate, c.candidate);
    }
}

class LineKernelCases : public ::testing::TestWithParam<KernelCase> {};

TEST_P(LineKernelCases, StopsWhereTheRulesSay) { expectStop(GetParam(), {"CAM", false}); }

// The same kernels looking for FMT lines as well, keyword CAM.
class LineKernelFmtCases : public ::testing::TestWithParam<KernelCase> {};

TEST_P(LineKernelFmtCases, StopAtFmtLinesToo) { expectStop(GetParam(), {"CAM", true}); }

// These 200 bytes hold no LF, CR or keyword letter. An LF put after them sits at offset 200, so
// the next line starts at 201, the stop several cases expect.
const std::string kLong(200, 'x');

// A candidate is a line start that may match, not a proven match: "CA" cut by the end and "CA\rM"
// both stop the kernel. The limit comes before a candidate at the same place, so "a\nCAM\n" with
// limit 1 stops at 2 with candidate false. When nothing stops it, the kernel returns the end of
// the text: "CAM\n" not at a line start gives 4 and one line end.
INSTANTIATE_TEST_SUITE_P(
    Table, LineKernelCases,
    ::testing::Values(KernelCase{"Empty", "", true, 5, 0, 0, false},
                    KernelCase{"CandidateAtTheStart", "CAM\n", true, 5, 0, 0, true},
                    KernelCase{"NotALineStart", "CAM\n", false, 5, 4, 1, false},
                    KernelCase{"CandidateAfterLf", "GPS\nCAM", true, 5, 4, 1, true},
                    KernelCase{"CrAtLineStart", "GPS\n\rX", true, 5, 4, 1, true},
                    KernelCase{"EndOfLogByte", "GPS\n\x1A", true, 5, 4, 1, true},
                    KernelCase{"LimitStopsAfterItsLf", "a\nb\nCAM\n", true, 2, 4, 2, false},
                    KernelCase{"LimitBeforeACandidate", "a\nCAM\n", true, 1, 2, 1, false},
                    KernelCase{"CandidateAfterAVector", kLong + "\nCAM", true, 9, 201, 1, true},
                    KernelCase{"LfAtAVectorEdge", std::string(63, 'x') + "\nC", true, 9, 64, 1, true},
                    KernelCase{"LimitInTheSecondVector", std::string(70, '\n'), false, 66, 66, 66, false},
                    KernelCase{"CInsideALine", kLong + "C" + kLong, false, 9, 401, 0, false},
                    KernelCase{"OtherCLinesPassed", "CTUN, 1\nCMD\nCAM", true, 9, 12, 2, true},
                    KernelCase{"CrInsideTheKeyword", "CA\rM, 1", true, 9, 0, 0, true},
                    KernelCase{"KeywordCutByTheEnd", "GPS\nCA", true, 9, 4, 1, true},
                    KernelCase{"OtherCLineAfterAVector", kLong + "\nCTUN\n" + kLong, true, 9, 406, 2, false}),
    [](const auto& info) { return std::string(info.param.name); });

// An FMT line needs more than its three letters: "FMTU, 2" and "FMT,3" are passed, so that text
// runs to its end at 7 + 8 + 6 + 200 = 221 with three line ends. A text cut off after "FM" still
// counts as a candidate, since the missing bytes could complete it.
INSTANTIATE_TEST_SUITE_P(
    Table, LineKernelFmtCases,
    ::testing::Values(KernelCase{"FmtAtTheStart", "FMT, 1\n", true, 5, 0, 0, true},
                      KernelCase{"FmtAfterLf", "GPS\nFMT, 1", true, 5, 4, 1, true},
                      KernelCase{"FmtAfterAVector", kLong + "\nFMT, 1", true, 9, 201, 1, true},
                      KernelCase{"FmtInsideALine", "GPS, FMT, 1\n", true, 9, 12, 1, false},
                      KernelCase{"OtherFLinesPassed", "FTN, 1\nFMTU, 2\nFMT,3\n" + kLong, true, 9, 221, 3, false},
                      KernelCase{"FmtCutByTheEnd", "GPS\nFM", true, 9, 4, 1, true},
                      KernelCase{"CrInsideFmt", "GPS\nF\rMT, 1", true, 9, 4, 1, true},
                      KernelCase{"CamStillFound", kLong + "\nCTUN\nCAM", true, 9, 206, 2, true},
                      KernelCase{"HighByteAtALineStartPassed", kLong + "\n\xC3\xA9\n" + kLong, true, 9, 404, 2, false},
                      KernelCase{"FmtAfterAHighByteLine", kLong + "\n\xC3\n" + kLong + "\nFMT, 1", true, 9, 404, 3, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LogScanKernel, RandomLogsReadAsTheRulesSay) {
    std::mt19937 rng(7);
    const LineSelection selections[] = {{"CAM", false}, {"C", false}, {"", false}, {"", true}, {"\r", false}};
    for (int round = 0; round < 1500; ++round) {
        const size_t size = std::uniform_int_distribution<size_t>(0, 600)(rng);
        std::string log = randomBytes(rng, size, std::array{3, 10, 40}[static_cast<size_t>(round % 3)]);
        // An end-of-log byte in front would end the read before its first line. Three rounds in
        // four replace it so that there is something to compare, and the fourth keeps the case.
        // The change comes before the source is made, so the scan and the model get the same
        // bytes.
        if (!log.empty() && log.front() == 0x1A && round % 4) log.front() = 'C';
        const LineSelection& sel = selections[static_cast<size_t>(round) % std::size(selections)];
        // The same small size is given to the source and to the scan, so that lines, CR LF pairs
        // and keywords get cut at many different places.
        const size_t block = std::uniform_int_distribution<size_t>(1, 130)(rng);
        testing::ChunkedSource src(log, block);
        const LogScan got = scanTextLog(src, sel, {}, nullptr, block);
        const LogScan want = testing::modelScan(log, sel);
        SCOPED_TRACE("round " + std::to_string(round) + " block " + std::to_string(block));
        EXPECT_EQ(got.linesRead, want.linesRead);
        EXPECT_EQ(got.linesKept, want.linesKept);
        EXPECT_EQ(got.kept, want.kept);
    }
}

TEST(LogScanKernel, ProgressFiresAtEveryHundredThousandLinesExactly) {
    // Lines of random lengths, some kept, so that the count crosses each mark inside the
    // kernel, inside a kept line and at a block edge.
    std::mt19937 rng(3);
    std::string log;
    // One line more than three full marks: the last progress call must come at 300000, and the
    // leftover line must bring no further call.
    for (int i = 0; i < 300001; ++i) {
        log += (i % 97 == 0) ? "CAM," : "GPS";
        log.append(std::uniform_int_distribution<size_t>(0, 9)(rng), 'x');
        log += "\r\n";
    }
    // The log is close to three million bytes, so 4096 gives hundreds of blocks and 1000003 about
    // three. The marks must not depend on where the blocks end.
    for (size_t block : {size_t{4096}, size_t{1000003}, kLogBlockSize}) {
        std::vector<int64_t> marks;
        testing::ChunkedSource src(log, block);
        const LogScan scan = scanTextLog(src, {"CAM", false}, [&](int64_t n) { marks.push_back(n); }, nullptr, block);
        EXPECT_EQ(scan.linesRead, 300001);
        EXPECT_EQ(marks, (std::vector<int64_t>{100000, 200000, 300000}));
    }
}

}  // namespace
}  // namespace morvane
