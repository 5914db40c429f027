// The kept lines handed on while the read goes on (a conversion): what reaches the sink and
// what the read returns at its end are, joined, what a read that holds everything keeps,
// and a log cut short is still told. Each read is far larger than one batch.
#include <gtest/gtest.h>

#include <mutex>
#include <set>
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
    if (c.read == Read::Kind) {
        EXPECT_EQ(scan.damage.cutShort, c.cutShort);
    }
}

INSTANTIATE_TEST_SUITE_P(Reads, KeptSink,
                         ::testing::Values(Case{"Sequential", Read::Sequential, false},
                                           Case{"InParts", Read::InParts, false},
                                           Case{"KindWhole", Read::Kind, false},
                                           Case{"KindCutShort", Read::Kind, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A conversion reads in smaller parts than the keyword read: its parts' borders, at each
// multiple of kHandedOnChunkSize, fall inside a CR LF, on a line start, on a lone CR, just
// before a 0x1A line (with parts after it that are no part of the log) and inside a last
// line without LF; what reaches the sink is what one pass keeps.
struct Border {
    const char* name;
    std::string before;  // ends at the border
    std::string after;   // begins at it
    size_t borders = 1;  // the border after this many parts
};

class HandedOnBorders : public ::testing::TestWithParam<Border> {};

// Where the parts begin: each looks for its first line start from the byte before it.
class ProbedFile : public testing::MemoryFile {
public:
    using MemoryFile::MemoryFile;
    size_t readAt(int64_t offset, char* buf, size_t size) override {
        {
            const std::lock_guard lock(mutex_);
            offsets_.insert(offset);
        }
        return MemoryFile::readAt(offset, buf, size);
    }
    bool readFrom(int64_t offset) {
        const std::lock_guard lock(mutex_);
        return offsets_.count(offset) > 0;
    }

private:
    std::mutex mutex_;
    std::set<int64_t> offsets_;
};

// Whole lines of exactly n bytes of the usual kinds, n >= 2.
std::string linesOf(size_t n) {
    std::string out;
    for (int i = 0; out.size() + 64 < n; ++i) out += "IMU, " + std::to_string(i) + ", 0.25, -0.5, 9.81\r\n" + (i % 5 ? "" : "GPS,x\n");
    return out + std::string(n - out.size() - 2, 'P') + "\r\n";
}

TEST_P(HandedOnBorders, HandOnWhatOnePassKeeps) {
    const Border b = GetParam();
    const size_t border = kHandedOnChunkSize * b.borders;
    std::string log = linesOf(border - b.before.size()) + b.before + b.after;
    ASSERT_EQ(log.substr(border, b.after.size()), b.after);
    if (b.after.front() != '\x1A' && !b.after.ends_with("without LF")) log += linesOf(4 * kHandedOnChunkSize + 1000);
    if (b.after.front() == '\x1A') log += linesOf(3 * kHandedOnChunkSize);  // parts after the end
    testing::ChunkedSource one(log, 65536);
    const LogScan want = scanTextLog(one, {{}, true});
    std::string streamed;
    const morvane::KeptSink sink = [&](std::string_view lines) { streamed.append(lines); };
    ProbedFile file(log);
    // The keyword read's part size asked for: the conversion's own is used.
    const LogScan got = readTextLogInParts(file, 4, {{}, true, &sink}, {}, nullptr, kLogChunkSize);
    EXPECT_TRUE(file.readFrom(static_cast<int64_t>(border) - 1));
    EXPECT_FALSE(streamed.empty());
    EXPECT_TRUE(streamed + got.kept == want.kept);
    EXPECT_EQ(got.linesRead, want.linesRead);
    EXPECT_EQ(got.linesKept, want.linesKept);
}

INSTANTIATE_TEST_SUITE_P(
    Conversion, HandedOnBorders,
    ::testing::Values(Border{"CrLfCut", "CAM, 1, 2\r", "\nCAM, 3\r\n"}, Border{"LineStart", "", "CAM, 4, 5\r\n"},
                      Border{"LoneCr", "CAM, 6", "\r, 7\r\r\n", 3}, Border{"EndOfLogNext", "", "\x1A end\r\nCAM, 8\r\n", 5},
                      Border{"LastLineCut", "CAM, 9", ", 10 without LF", 6}),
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
