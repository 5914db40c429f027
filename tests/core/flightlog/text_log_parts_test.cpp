// The text log read in parts against the one pass: the same kept lines, counts, FMT catalogue
// (in the order its definitions hold) and progress, with the parts' borders at every byte of
// logs cut at the awkward places, on one to four threads.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <thread>
#include <vector>

#include "core/failures.h"
#include "core/flightlog/log_read.h"
#include "core/flightlog/text_log_parts.h"
#include "core/flightlog/text_log_reader.h"
#include "core/platform/input_file.h"
#include "tests/support/byte_sources.h"
#include "tests/support/references.h"
#include "tests/support/temp_folder.h"

namespace morvane {
namespace {

using testing::MemoryFile;

// Writes the definitions out in the order inOrder gives them, so two catalogues that hold the same
// formats in a different order give different strings and fail the comparison.
std::string formatsInOrder(const FmtCatalogue& formats) {
    std::string out;
    for (const MessageFormat* f : formats.inOrder()) out += std::to_string(f->type) + " " + f->name + " " + f->format + ";";
    return out;
}

// What one read leaves behind, flattened into comparable values. Both ways of reading fill it with
// the same calls, so a difference between two of them comes from the read itself.
struct Read {
    LogScan scan;
    std::string formats;
    std::string inForce;  // the format each kept line stands under
    std::vector<int64_t> progress;
};

// Asks the catalogue for the format of each kept line by the line's index among the kept lines,
// counted from 0. The index matters when a type or name is defined again midway: lines kept before
// and after the new definition may stand under different formats. A line without a format gives
// "-;", so the entries stay aligned with the lines.
std::string formatsInForce(const FmtCatalogue& formats, const std::string& kept) {
    std::string out;
    int64_t i = 0;
    for (const std::string& line : testing::splitLines(kept)) {
        const MessageFormat* f = formats.ofLineAt(line, i++);
        out += f ? std::to_string(f->type) + " " + f->format + ";" : "-;";
    }
    return out;
}

// The reference side. The chunk is one byte longer than the log, which keeps it above zero even
// for the empty log.
Read sequential(std::string_view log, LineSelection sel) {
    Read r;
    testing::ChunkedSource source(log, log.size() + 1);
    FmtCatalogue formats;
    r.scan = scanTextLog(source, sel, [&](int64_t n) { r.progress.push_back(n); }, &formats);
    r.formats = formatsInOrder(formats);
    r.inForce = formatsInForce(formats, r.scan.kept);
    return r;
}

// The side under test. The chunk decides where the borders between parts fall, the thread count
// how many parts can be read at once; neither may show in the result.
Read inParts(std::string_view log, LineSelection sel, size_t threads, size_t chunk) {
    Read r;
    MemoryFile source(log);
    FmtCatalogue formats;
    r.scan = readTextLogInParts(source, threads, sel, [&](int64_t n) { r.progress.push_back(n); }, &formats, chunk);
    r.formats = formatsInOrder(formats);
    r.inForce = formatsInForce(formats, r.scan.kept);
    return r;
}

// Compares field by field, so a failure names the part of the result that differs. Damage is not
// compared with the reference but must be absent.
void expectSame(const Read& want, const Read& got, const std::string& where) {
    EXPECT_EQ(got.scan.kept, want.scan.kept) << where;
    EXPECT_EQ(got.scan.linesRead, want.scan.linesRead) << where;
    EXPECT_EQ(got.scan.linesKept, want.scan.linesKept) << where;
    EXPECT_EQ(got.scan.keptLineNumbers, want.scan.keptLineNumbers) << where;
    EXPECT_EQ(got.formats, want.formats) << where;
    EXPECT_EQ(got.inForce, want.inForce) << where;
    EXPECT_EQ(got.progress, want.progress) << where;
    EXPECT_FALSE(got.scan.damage.any()) << where;
}

struct AwkwardLog {
    const char* name;
    std::string bytes;
};

// fmt(1, "CAM") gives "FMT, 1, 20, CAM, QI, TimeUS,I" with CR LF, so type and name can be defined
// again independently of each other.
std::string fmt(int type, const char* name) {
    return std::string("FMT, ") + std::to_string(type) + ", 20, " + name + ", QI, TimeUS,I\r\n";
}

// Each log puts one awkward thing where a border can split it: a CR LF pair, a 0x1A at or after a
// line start, a definition between two kept lines, a line longer than many chunks. The literals
// are broken after \x1A because the C and A of CAM are hex digits and would be read as part of the
// escape.
const AwkwardLog kLogs[] = {
    {"crlf_lines", "CAM, 1\r\nGPS, 2\r\nCAM, 3\r\nCAM, 4\r\n"},
    {"fmt_lines_redefined", fmt(1, "CAM") + "CAM, 1\r\n" + fmt(2, "GPS") + "GPS, 2\r\n" + fmt(1, "XYZ") +
                                 "CAM, 3\r\n" + fmt(3, "CAM") + "CAM, 4\n"},
    {"end_of_log_line", "CAM, 1\r\nCAM, 2\r\n\x1A" "CAM, 3\r\n" + fmt(4, "LATE") + "CAM, 5\r\n"},
    {"end_of_log_in_a_line", "CAM, 1\x1A\r\nCAM, 2\r\n\r\x1A" "CAM, 3\r\nCAM, 4\r\n\x1A"},
    {"last_line_without_lf", "CAM, 1\r\nGPS, 2\r\nCAM, 3"},
    {"last_line_a_cr", "CAM, 1\r\n\r"},
    {"stray_crs", "C\rAM, 1\r\r\n\rCAM, 2\n\r\r\nCA\rM\r\n"},
    {"a_long_line", "CAM, 0\r\nCAM, " + std::string(300, '7') + "\r\n" + fmt(9, "LONG") + "CAM, 1\r\n"},
    {"blank_lines", "\n\n\nCAM, 1\n\n\r\n\n"},
    {"one_line", "CAM, 1"},
    {"empty", ""},
};

// The empty keyword without keepAll keeps no line, yet lines, formats and progress must still be
// counted. "FMT" makes the definitions themselves kept lines.
const LineSelection kSelections[] = {{"CAM", false}, {"", false}, {"", true}, {"C", false}, {"FMT", false}};

class TextLogPartBorders : public ::testing::TestWithParam<AwkwardLog> {};

// Chunk sizes run from one byte to one more than the log, so borders fall at every offset and the
// last size leaves no border at all. For crlf_lines, 32 bytes long, that is 33 sizes with two
// thread counts and five selections: 330 reads in parts.
TEST_P(TextLogPartBorders, EveryBorderGivesTheOnePassRead) {
    const AwkwardLog& log = GetParam();
    for (const LineSelection& sel : kSelections) {
            const Read want = sequential(log.bytes, sel);
            for (size_t chunk = 1; chunk <= log.bytes.size() + 1; ++chunk)
                for (size_t threads : {1, 3})
                    expectSame(want, inParts(log.bytes, sel, threads, chunk),
                               std::string(log.name) + " keyword '" + std::string(sel.keyword) + "' all " +
                                   std::to_string(sel.keepAll) + " chunk " + std::to_string(chunk) + " threads " +
                                   std::to_string(threads));
        }
}

INSTANTIATE_TEST_SUITE_P(AwkwardLogs, TextLogPartBorders, ::testing::ValuesIn(kLogs),
                         [](const auto& info) { return std::string(info.param.name); });

// The log is exactly 1,000,000 bytes: 50,000 lines of 8 bytes and 300,000 of 2. Chunks of 4093
// bytes make 245 parts, 65536 make 16, and 1 << 20 holds the whole log. A part cannot know its
// first line's number from its own bytes, so the multiples of 100,000 come out right only if the
// counts of earlier parts are added.
TEST(TextLogParts, ProgressComesAtEachMultipleOnceAscendingAcrossParts) {
    std::string log;
    for (int i = 0; i < 350000; ++i) log += i % 7 == 0 ? "CAM, 1\r\n" : "X\n";
    for (size_t chunk : {size_t{4093}, size_t{65536}, size_t{1} << 20})
        expectSame(sequential(log, {"CAM", false}), inParts(log, {"CAM", false}, 4, chunk),
                   "chunk " + std::to_string(chunk));
}

// The log has 40,000 bytes in chunks of 1000, so the failure falls in the first part, in the
// middle and in the last. The exception must reach the caller with its code, even when another
// thread met it.
TEST(TextLogParts, AFailedReadInAnyPartIsTheReadsFailure) {
    std::string log;
    for (int i = 0; i < 5000; ++i) log += "CAM, 1\r\n";
    for (size_t failAt : {size_t{10}, log.size() / 2, log.size() - 3}) {
        MemoryFile source(log, failAt, 23);
        try {
            readTextLogInParts(source, 3, {"CAM", false}, {}, nullptr, 1000);
            ADD_FAILURE() << "no failure at " << failAt;
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.code(), 23);
        }
    }
}

TEST(TextLogParts, AProgressCallThatThrowsStopsTheReadWithItsFailure) {
    std::string log;
    for (int i = 0; i < 300000; ++i) log += "X\n";
    MemoryFile source(log);
    EXPECT_THROW(readTextLogInParts(source, 4, {"X", false}, [](int64_t) { throw Failure("stopped"); }, nullptr, 4096),
                 Failure);
}

// The files the program opens: a regular file is read in parts when it spans chunks, a FIFO
// cannot be read at an offset and is read in one pass; both give the one pass's lines.
TEST(TextLogParts, ARegularFileAndAFifoReadAsOnePass) {
    // readLog takes no chunk size here, so the log itself has to be large: about 31 MB, with every
    // third line kept.
    std::string log;
    for (int i = 0; i < 2'600'000; ++i) log += i % 3 ? "GPS, 1, 2\r\n" : "CAM, 1, 2, 3\r\n";
    log += "FMT, 7, 9, CAM, QI, A,B\r\nCAM, 9";
    const Read want = sequential(log, {"CAM", false});
    testing::TempFolder dir;
    const std::string file = dir.write("log.txt", log).string(), fifo = (dir.path() / "log.fifo").string();
    {
        InputFile in(file);
        EXPECT_TRUE(in.readsAt());
        FmtCatalogue formats;
        const LogScan got = readLog(in, {"CAM", false}, {}, &formats);
        EXPECT_EQ(got.kept, want.scan.kept);
        EXPECT_EQ(got.linesRead, want.scan.linesRead);
        EXPECT_EQ(got.keptLineNumbers, want.scan.keptLineNumbers);
        EXPECT_EQ(formatsInOrder(formats), want.formats);
        // The last kept line "CAM, 9" has fewer fields than the one before it and no LF.
        EXPECT_TRUE(got.damage.cutShort);
    }
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // The reader opens first (it waits for no writer), then the writer, before the first read.
    InputFile in(fifo);
    EXPECT_FALSE(in.readsAt());
    // Opening a FIFO for writing blocks until it has a reader, so this open would hang the test if
    // InputFile had not opened its end above.
    const int out = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(out, 0);
    // The writer needs its own thread: a pipe holds far less than this log, so a write blocks
    // until readLog drains it. A write may also take fewer bytes than offered, hence the loop.
    // Closing the descriptor at the end gives the reader its end of file; without it readLog would
    // wait for more.
    std::thread writer([&] {
        for (size_t at = 0; at < log.size();) {
            const ssize_t n = ::write(out, log.data() + at, log.size() - at);
            if (n <= 0) break;
            at += static_cast<size_t>(n);
        }
        ::close(out);
    });
    FmtCatalogue formats;
    const LogScan got = readLog(in, {"CAM", false}, {}, &formats);
    writer.join();
    EXPECT_EQ(got.kept, want.scan.kept);
    EXPECT_EQ(got.linesRead, want.scan.linesRead);
    EXPECT_EQ(formatsInOrder(formats), want.formats);
}

}  // namespace
}  // namespace morvane
