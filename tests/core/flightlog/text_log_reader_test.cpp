/*
 * Checks the text scan against a table of hand-written cases and against a reference model of the
 * line rules, with the input cut in many ways. A scan and a model run are both reduced to the same
 * Outcome, so one comparison covers counts, kept text and progress. The table tests the model as
 * well as the scan, which is what lets the offset and random tests take the model's word for logs
 * nobody wrote out by hand. The last tests cover the progress calls at multiples of 100,000 lines
 * and a source that fails midway.
 */
#include <gtest/gtest.h>

#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/failures.h"
#include "core/flightlog/text_log_reader.h"
#include "tests/support/byte_sources.h"
#include "tests/support/references.h"

namespace morvane {
namespace {

using testing::ChunkedSource;

// As a chunk size, larger than any log, so the source never has to cut one.
constexpr size_t kWhole = std::numeric_limits<size_t>::max();
// Chunk sizes of the byte source and block sizes of the scan: every line rule must come out
// the same whatever the cut.
constexpr size_t kChunks[] = {1, 2, 3, 7, 128, kWhole};
constexpr size_t kBlocks[] = {1, 3, 64, 128, kLogBlockSize};

// The defaulted comparison takes in all four fields, so a missing or extra progress call fails a
// case even when the kept text is right.
struct Outcome {
    int64_t linesRead = 0;
    int64_t linesKept = 0;
    std::string kept;
    std::vector<int64_t> progress;
    bool operator==(const Outcome&) const = default;
};

// Lets a failed comparison show the bytes that matter here: "CAM\r\n" prints as CAM\xd\xa.
std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    os << "read " << o.linesRead << ", kept " << o.linesKept << ": \"";
    // Taken as unsigned because a byte such as 0xCF would be negative as a signed char and print
    // as ffffffcf. std::dec follows each escape so that the progress numbers stay decimal.
    for (unsigned char c : o.kept) {
        if (c >= 0x20 && c < 0x7F) os << c;
        else os << "\\x" << std::hex << int(c) << std::dec;
    }
    os << "\", progress at";
    for (int64_t p : o.progress) os << ' ' << p;
    return os;
}

// chunk is what the source gives per read, block what the scan works through at a time; they are
// separate so that tests can cut at either layer while the other stays whole.
Outcome scan(std::string_view log, LineSelection sel, size_t chunk = kWhole, size_t block = kLogBlockSize) {
    ChunkedSource source(log, chunk);
    Outcome o;
    LogScan s = scanTextLog(source, sel, [&](int64_t n) { o.progress.push_back(n); }, nullptr, block);
    o.linesRead = s.linesRead;
    o.linesKept = s.linesKept;
    o.kept = std::move(s.kept);
    return o;
}

// The line rules' model, in the form of a scan's outcome.
Outcome model(std::string_view log, LineSelection sel) {
    Outcome o;
    // The model writes its progress numbers straight into the outcome, so they are compared like
    // the rest.
    LogScan s = testing::modelScan(log, sel, &o.progress);
    o.linesRead = s.linesRead;
    o.linesKept = s.linesKept;
    o.kept = std::move(s.kept);
    return o;
}

// The number of kept lines is not stored: a kept line ends in one LF, so counting the LFs of kept
// gives it.
struct LineCase {
    const char* name;
    std::string log;
    std::string keyword;
    int64_t linesRead;
    std::string kept;
};

class LineRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineRules, GiveTheLinesWhateverTheCut) {
    const LineCase& c = GetParam();
    const LineSelection sel{c.keyword, false};
    // Progress is expected to be empty, since no log of the table comes near 100,000 lines.
    const Outcome expected{c.linesRead, static_cast<int64_t>(std::count(c.kept.begin(), c.kept.end(), '\n')), c.kept, {}};
    EXPECT_EQ(model(c.log, sel), expected) << "the model itself";
    for (size_t chunk : kChunks)
        for (size_t block : kBlocks) EXPECT_EQ(scan(c.log, sel, chunk, block), expected) << chunk << "/" << block;
}

// The table's results hold for its keywords only, so with keepAll the model supplies the expected
// outcome for the same logs.
TEST_P(LineRules, KeepAllGivesEveryLineAsTheModelDoes) {
    const LineSelection all{{}, true};
    for (size_t chunk : kChunks) EXPECT_EQ(scan(GetParam().log, all, chunk), model(GetParam().log, all)) << chunk;
}

const std::string kLong(1000, 'x');
// Nine bytes longer than a scan block, so the line has to be carried over from one block to the
// next even at the default size.
const std::string kHuge = "CAM," + std::string(kLogBlockSize + 5, '7');

// The rules the cases pin down: CRs are dropped before the keyword is compared, so "C\rAM,1" is
// kept as "CAM,1"; a kept line ends in CR LF whatever it had; a 0x1A ends the log only as the very
// first byte of a line, so after a leading CR it is ordinary. A final LF opens no further line,
// but a lone CR after it counts as one. Strings with NULs are given a length, because a plain
// literal would stop at the first NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, LineRules,
    ::testing::Values(
        LineCase{"Typical", "CAM,1\r\nGPS,2\r\nCAM,3", "CAM", 3, "CAM,1\r\nCAM,3\r\n"},
        LineCase{"FinalLineEnd", "CAM,1\r\nGPS,2\r\n", "CAM", 2, "CAM,1\r\n"},
        LineCase{"EmptyLog", "", "CAM", 0, ""},
        LineCase{"OnlyLf", "\n", "CAM", 1, ""}, LineCase{"TwoLfs", "\n\n", "CAM", 2, ""},
        LineCase{"OnlyCrLf", "\r\n", "CAM", 1, ""},
        LineCase{"LoneCrInLine", "CAM,1\rX\n", "CAM", 1, "CAM,1X\r\n"},
        LineCase{"LoneCrsOnly", "\r\r\r", "CAM", 1, ""}, LineCase{"OneCr", "\r", "CAM", 1, ""},
        LineCase{"CrsAfterLastLf", "CAM,1\r\n\r", "CAM", 2, "CAM,1\r\n"},
        LineCase{"CrCrLf", "CAM,1\r\r\n", "CAM", 1, "CAM,1\r\n"},
        LineCase{"LfCr", "CAM\n\rCAM\n", "CAM", 2, "CAM\r\nCAM\r\n"},
        LineCase{"CrAtEndWithoutLf", "GPS\nCAM,1\r", "CAM", 2, "CAM,1\r\n"},
        LineCase{"LoneCrLog", "GPS\rCAM\rIMU\r", "CAM", 1, ""},
        LineCase{"CrInsideKeyword", "C\rAM,1\nCA\rM\r\n", "CAM", 2, "CAM,1\r\nCAM\r\n"},
        LineCase{"CtrlZFirst", "\x1A" "CAM,1\r\n", "CAM", 0, ""},
        LineCase{"CtrlZLineEndsTheLog", "CAM,1\n\x1A" "CAM,2\n", "CAM", 1, "CAM,1\r\n"},
        LineCase{"CtrlZAloneAtTheEnd", "CAM,1\r\n\x1A", "CAM", 1, "CAM,1\r\n"},
        LineCase{"CtrlZInsideALine", "CAM,\x1A" "1\r\nGPS\x1A\nCAM\n", "CAM", 3, "CAM,\x1A" "1\r\nCAM\r\n"},
        LineCase{"CtrlZAfterLeadingCr", "\r\x1A" "CAM\nCAM,2\n", "CAM", 2, "CAM,2\r\n"},
        LineCase{"CtrlZAfterAKeptLine", "CAM\r\n\x1A\r\n", "CAM", 1, "CAM\r\n"},
        LineCase{"NulInALine", std::string("CAM,\0" "1\r\n\0CAM\n", 12), "CAM", 2, std::string("CAM,\0" "1\r\n", 8)},
        LineCase{"LongLines", "CAM," + kLong + "\r\nGPS," + kLong + "\r\n", "CAM", 2, "CAM," + kLong + "\r\n"},
        LineCase{"OneHugeLineWithoutLf", kHuge, "CAM", 1, kHuge + "\r\n"},
        LineCase{"HugeLineNotKept", "GPS" + kHuge + "\r\nCAM\r\n", "CAM", 2, "CAM\r\n"},
        // The keyword, byte for byte and from the line's first byte.
        LineCase{"Keywords", "CAM, 1\nCAMERA\n CAM, 1\ncam, 1\nGPS, CAM\nCAM\nCA\nC", "CAM", 8, "CAM, 1\r\nCAMERA\r\nCAM\r\n"},
        LineCase{"EmptyKeywordKeepsNothing", "CAM,1\r\nGPS\r\n\r\n", "", 3, ""},
        LineCase{"EmptyKeywordStillStopsAtCtrlZ", "A\n\x1A\nB\n", "", 1, ""},
        LineCase{"EmptyKeywordAndLeadingCrs", "\r\x1A\n\rA\n", "", 2, ""},
        // "相机" in code page 936, and a line whose second byte differs.
        LineCase{"ChineseKeyword", "\xCF\xE0\xBB\xFA,1\r\n\xCF\xE1,2\r\n\xCF\xE0\r\n", "\xCF\xE0\xBB\xFA", 3,
                 "\xCF\xE0\xBB\xFA,1\r\n"},
        LineCase{"KeywordBeginningWithCtrlZ", "CAM\n\x1A" "B\n", "\x1A" "B", 1, ""},
        LineCase{"KeywordWithSpace", "CAM, 1\nCAM,2\n", "CAM, ", 2, "CAM, 1\r\n"},
        LineCase{"KeywordWithCrNeverMatches", "C\rA\n", "C\rA", 1, ""},
        LineCase{"KeywordLongerThanEveryLine", "CAM\nCAM,\n", "CAM,1", 2, ""},
        LineCase{"BinaryBytes", std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\r\nx\x1A\x80\n\xFE\xFF", 20), "\xFF\xD8", 3,
                 std::string("\xFF\xD8\xFF\xE0\0\x10JFIF\0\x01\r\n", 14)}),
    [](const auto& info) { return std::string(info.param.name); });

// A line start at each position of the cut: CR LF split, keyword split, 0x1A at a chunk's
// first byte, checked against the model for every offset.
TEST(LineRulesAtCuts, AgreeWithTheModelAtEveryOffset) {
    const std::string log = "GPS,0\r\nCAM,1\r\nCA\rM,2\r\nCAMERA\rX\r\n\r\nC\r\n\rCAM,3\r\nCAM,\x1A" "4\r\n\x1A" "CAM,5\r\n";
    const LineSelection sel{"CAM", false};
    const Outcome expected = model(log, sel);
    // Anchors the model before it is trusted at every cut: eight lines come before the one that
    // begins with 0x1A, and the 0x1A inside "CAM,\x1A" "4" must not end the log.
    ASSERT_EQ(expected.linesRead, 8);
    for (size_t chunk = 1; chunk <= log.size(); ++chunk) EXPECT_EQ(scan(log, sel, chunk), expected) << chunk;
    for (size_t block = 1; block <= log.size(); ++block) EXPECT_EQ(scan(log, sel, kWhole, block), expected) << block;
}

// Random logs over the bytes that matter, against the model.
TEST(LineRulesAtRandom, AgreeWithTheModel) {
    // LF stands twice to give more line starts. The array has no terminating NUL, so sizeof is
    // exactly the number of choices, 13.
    const char alphabet[] = {'C', 'A', 'M', ',', '1', '\r', '\n', '\n', '\x1A', '\0', 'x', '\xCF', ' '};
    // Some of these can match no line, such as "CA\r", since CRs are dropped first. The NUL
    // keyword is built by count, because the literal "\0" would make an empty string.
    const std::string keywords[] = {"CAM", "C", "", "\x1A", "CA\r", "\xCF" "C", "MM", "\n", "\r", std::string(1, '\0')};
    std::mt19937 rng(2016);
    for (int i = 0; i < 6000; ++i) {
        std::string log(rng() % (i % 5 == 0 ? 1500 : 200), ' ');
        for (char& c : log) c = alphabet[rng() % sizeof alphabet];
        // Long runs that no line start interrupts, for the wide steps of the scan.
        if (i % 5 == 0)
            for (char& c : log)
                if (rng() % 16) c = 'x';
        // Most logs should go beyond their first 0x1A line start now and then.
        if (i % 3 == 0) std::replace(log.begin(), log.end(), '\x1A', 'x');
        const LineSelection sel{keywords[i % std::size(keywords)], i % 13 == 0};
        const Outcome expected = model(log, sel);
        const size_t chunk = kChunks[i % std::size(kChunks)];
        // With i itself each keyword would meet a single block size, because the 5 sizes divide
        // the 10 keywords evenly: cases 0 and 10 both take "CAM" and would both take size 0.
        // Dividing by 7 gives them sizes 0 and 1.
        const size_t block = kBlocks[(i / 7) % std::size(kBlocks)];
        const Outcome got = scan(log, sel, chunk, block);
        // Stops at the first difference. The seed is fixed, so the case number in the message
        // leads back to the same log.
        if (got != expected) {
            ADD_FAILURE() << "case " << i << " chunk " << chunk << " block " << block << "\n got " << got
                          << "\nwant " << expected;
            break;
        }
    }
}

// Lines count from 1, so line camEvery is the first CAM line and n / camEvery of them are kept:
// 250 for 250,000 and 1000.
std::string manyLines(int64_t n, int64_t camEvery) {
    std::string log;
    for (int64_t i = 1; i <= n; ++i) log += i % camEvery == 0 ? "CAM, 1, 2\r\n" : "GPS, 3, 4\r\n";
    return log;
}

TEST(ReadProgress, ComesAtEveryHundredThousandLines) {
    const std::string log = manyLines(250000, 1000);
    for (size_t chunk : {size_t{7}, size_t{128}, kWhole}) {
        const Outcome o = scan(log, {"CAM", false}, chunk);
        EXPECT_EQ(o.linesRead, 250000);
        EXPECT_EQ(o.linesKept, 250);
        EXPECT_EQ(o.progress, (std::vector<int64_t>{100000, 200000})) << chunk;
    }
}

// A last line without LF is counted only at the end of the input, and that late count must still
// bring the call: 99,999 lines and "GPS" make 100,000. The later checks end exactly on a multiple,
// and show that calls follow the lines read, not the lines kept, as the empty keyword keeps none.
TEST(ReadProgress, CountsALastLineWithoutLineEnd) {
    std::string log = manyLines(99999, 7) + "GPS";  // the 100000th line has no LF
    EXPECT_EQ(scan(log, {"CAM", false}).progress, (std::vector<int64_t>{100000}));
    log = manyLines(200000, 5);
    EXPECT_EQ(scan(log, {"", false}, 128).progress, (std::vector<int64_t>{100000, 200000}));
    EXPECT_EQ(scan(log, {"GPS", false}, 3).progress, (std::vector<int64_t>{100000, 200000}));
}

// Byte 10 lies inside the second line, so one line has already been scanned when the source fails.
// The scan must pass the exception on with its code instead of returning what it has.
TEST(ReadFailure, LeavesTheScanWithTheFailure) {
    testing::FailingSource source("CAM,1\r\nCAM,2\r\nCAM,3\r\n", 10, 1117);
    try {
        scanTextLog(source, {"CAM", false});
        ADD_FAILURE() << "no failure";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.code(), 1117);
        EXPECT_EQ(e.message(), "I/O error 1117");
    }
}

}  // namespace
}  // namespace morvane
