// The binary log walked in parts against the one walk: the same kept lines and their numbers,
// counts, damage, FMT catalogue (in the order its definitions hold) and progress, with the
// parts' borders at every byte of logs with damage, header bytes inside payloads, runs of
// 0xA3, FMTs redefining types in later parts and a last message cut short.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/failures.h"
#include "core/flightlog/binary_log_parts.h"
#include "core/flightlog/binary_log_reader.h"
#include "tests/support/binary_log_builder.h"
#include "tests/support/byte_sources.h"
#include "tests/support/references.h"

namespace morvane {
namespace {

using testing::BinaryLogBuilder;
using testing::le;
using testing::MemoryFile;

struct Read {
    LogScan scan;
    std::string formats;
    std::string inForce;  // the format each kept line stands under
    std::vector<int64_t> progress;
};

std::string describe(const FmtCatalogue& formats, const std::string& kept) {
    std::string out;
    for (const MessageFormat* f : formats.inOrder()) out += std::to_string(f->type) + " " + f->name + " " + f->format + ";";
    out += " |";
    int64_t i = 0;
    for (const std::string& line : testing::splitLines(kept)) {
        const MessageFormat* f = formats.ofLineAt(line, i++);
        out += f ? std::to_string(f->type) + " " + f->format + ";" : "-;";
    }
    return out;
}

Read oneWalk(const std::string& log, LineSelection sel) {
    Read r;
    testing::ChunkedSource source(log, log.size() + 1);
    FmtCatalogue formats;
    r.scan = scanBinaryLog(source, sel, [&](int64_t n) { r.progress.push_back(n); }, &formats);
    r.formats = describe(formats, r.scan.kept);
    return r;
}

Read inParts(const std::string& log, LineSelection sel, size_t threads, size_t partSize, size_t block = kBinaryBlockSize,
             BinaryPartsJoined* joined = nullptr) {
    Read r;
    MemoryFile source(log);
    FmtCatalogue formats;
    r.scan = readBinaryLogInParts(source, threads, sel, [&](int64_t n) { r.progress.push_back(n); }, &formats, partSize,
                                  block, joined);
    r.formats = describe(formats, r.scan.kept);
    return r;
}

void expectSame(const Read& want, const Read& got, const std::string& where) {
    EXPECT_EQ(got.scan.kept, want.scan.kept) << where;
    EXPECT_EQ(got.scan.linesRead, want.scan.linesRead) << where;
    EXPECT_EQ(got.scan.linesKept, want.scan.linesKept) << where;
    EXPECT_EQ(got.scan.keptLineNumbers, want.scan.keptLineNumbers) << where;
    EXPECT_EQ(got.scan.damage.places, want.scan.damage.places) << where;
    EXPECT_EQ(got.scan.damage.bytes, want.scan.damage.bytes) << where;
    EXPECT_EQ(got.scan.damage.undecodable, want.scan.damage.undecodable) << where;
    EXPECT_EQ(got.formats, want.formats) << where;
    EXPECT_EQ(got.progress, want.progress) << where;
}

// P (150, QH, 13 bytes), L (151, H, 5 bytes), CAM (140, QH, 13 bytes).
BinaryLogBuilder head() {
    BinaryLogBuilder b;
    b.fmt(150, 13, "P", "QH", "T,V").fmt(151, 5, "L", "H", "V").fmt(140, 13, "CAM", "QH", "TimeUS,I");
    return b;
}
std::string fields(uint64_t t, uint16_t v) { return le<uint64_t>(t) + le<uint16_t>(v); }
void messages(BinaryLogBuilder& b, int from, int count) {
    for (int i = from; i < from + count; ++i) {
        if (i % 3 == 0) b.msg(150, fields(static_cast<uint64_t>(i), 7));
        else if (i % 3 == 1) b.msg(151, le<uint16_t>(static_cast<uint16_t>(i)));
        else b.msg(140, fields(static_cast<uint64_t>(i) * 1000, static_cast<uint16_t>(i)));
    }
}
// A P message whose time holds bytes a header begins with: "A3 95 8C" (CAM, longer than
// the rest of the P) frames a bogus message past the P's end.
std::string headerInPayload() {
    return std::string("\xA3\x95\x96\x01\xA3\x95\x8C\x02\xA3\x95\x97", 11) + le<uint16_t>(1);
}

struct AwkwardLog {
    const char* name;
    std::string bytes;
};

std::vector<AwkwardLog> awkwardLogs() {
    std::vector<AwkwardLog> logs;
    {
        BinaryLogBuilder b = head();
        messages(b, 0, 30);
        logs.push_back({"Messages", b.bytes});
    }
    {
        BinaryLogBuilder b = head();
        messages(b, 0, 5);
        b.raw("\x01\x02\x03");
        messages(b, 5, 5);
        b.raw(std::string("\xA3\x95\xC9\x00\x00", 5));  // an unknown type
        messages(b, 10, 4);
        b.raw(std::string(40, '\xA3'));
        messages(b, 14, 4);
        b.fmt(152, 2, "S", "", "");  // a length below 3: damage
        messages(b, 18, 4);
        b.raw(std::string("\xA3\x95\x80\x97\x05", 5));  // an FMT cut off by garbage
        b.raw(std::string(30, '\x55'));
        messages(b, 22, 4);
        logs.push_back({"Damage", b.bytes});
    }
    {
        BinaryLogBuilder b = head();
        for (int i = 0; i < 8; ++i) {
            b.raw(headerInPayload());
            messages(b, i, 2);
        }
        logs.push_back({"HeaderBytesInPayloads", b.bytes});
    }
    {
        BinaryLogBuilder b = head();
        messages(b, 0, 8);
        b.msg(153, le<uint16_t>(1));  // defined only later: damage here
        b.fmt(150, 5, "P", "H", "V");  // P redefined shorter
        messages(b, 8, 8);
        b.fmt(153, 5, "LATE", "h", "V").msg(153, le<int16_t>(-2));
        b.fmt(140, 7, "CAM", "HH", "A,B").msg(140, le<uint16_t>(3) + le<uint16_t>(4));
        messages(b, 16, 6);
        b.fmt(128, 90, "FMT", "BBnNZB", "");  // the FMT of FMT may not change
        messages(b, 22, 3);
        logs.push_back({"FmtsInLaterParts", b.bytes});
    }
    {
        BinaryLogBuilder b = head();
        b.fmt(154, 12, "U", "QX", "T,X").msg(154, std::string(9, '\x05'));  // undecodable
        messages(b, 0, 12);
        b.raw(std::string("\xA3\x95\x96", 3) + le<uint64_t>(5));  // the last message cut short
        logs.push_back({"LastMessageCutShort", b.bytes});
    }
    {
        BinaryLogBuilder b = head();
        messages(b, 0, 10);
        b.raw(std::string(20, '\xA3'));  // a run of 0xA3 to the end, a lone one last
        logs.push_back({"EndsInA3", b.bytes});
    }
    logs.push_back({"OnlyTheFmtOfFmt", BinaryLogBuilder().bytes});
    return logs;
}

const LineSelection kSelections[] = {{"CAM", false}, {"", true}, {"P, 1", false}, {"FMT", false}, {"", false}};

class BinaryLogPartBorders : public ::testing::TestWithParam<AwkwardLog> {};

TEST_P(BinaryLogPartBorders, EveryBorderGivesTheOneWalk) {
    const AwkwardLog& log = GetParam();
    for (const LineSelection& sel : kSelections) {
        const Read want = oneWalk(log.bytes, sel);
        const std::string what = std::string(log.name) + " keyword '" + std::string(sel.keyword) + "' all " +
                                 std::to_string(sel.keepAll);
        for (size_t part = 1; part <= log.bytes.size() + 1; ++part)
            expectSame(want, inParts(log.bytes, sel, 2, part), what + " part " + std::to_string(part));
    }
    // Blocks shorter than a message, one thread or several.
    const Read want = oneWalk(log.bytes, {{}, true});
    for (size_t part = 1; part <= log.bytes.size() + 1; part += 7)
        for (const size_t block : {size_t{1}, size_t{100}})
            for (const size_t threads : {1, 4})
                expectSame(want, inParts(log.bytes, {{}, true}, threads, part, block),
                           std::string(log.name) + " part " + std::to_string(part) + " block " + std::to_string(block) +
                               " threads " + std::to_string(threads));
}

INSTANTIATE_TEST_SUITE_P(AwkwardLogs, BinaryLogPartBorders, ::testing::ValuesIn(awkwardLogs()),
                         [](const auto& info) { return std::string(info.param.name); });

// A guess that holds is taken, one that went another way is walked again: a border just
// before a bogus header inside a payload, whose bogus message runs past the true one's end.
// The first part holds every FMT, so that each guess walks under the types of the true walk.
TEST(BinaryLogParts, AGuessIsTakenWhereItHoldsAndWalkedAgainWhereItWentAnotherWay) {
    BinaryLogBuilder clean = head();
    messages(clean, 0, 200);
    BinaryPartsJoined taken;
    expectSame(oneWalk(clean.bytes, {{}, true}), inParts(clean.bytes, {{}, true}, 3, 400, kBinaryBlockSize, &taken),
               "every 400 bytes");
    EXPECT_EQ(taken.taken, (clean.bytes.size() + 399) / 400 - 1);
    EXPECT_EQ(taken.walkedAgain, 0u);

    BinaryLogBuilder b = head();
    messages(b, 0, 40);
    const size_t border = b.bytes.size() + 4;  // at "A3 95 8C" inside the P's time
    b.raw(headerInPayload());
    messages(b, 40, 40);
    BinaryPartsJoined bogus;
    expectSame(oneWalk(b.bytes, {{}, true}), inParts(b.bytes, {{}, true}, 2, border, kBinaryBlockSize, &bogus),
               "border at the bogus header");
    EXPECT_EQ(bogus.walkedAgain, 1u);
    EXPECT_EQ(bogus.taken, (b.bytes.size() + border - 1) / border - 2);
}

// A log that defines types just before their first use, all through the flight: each FMT
// changes the types where the join stands, and the parts already guessed under the types
// before it are guessed again by whichever thread is free; none is left for the joining
// thread to walk again alone (which made most of such a log a walk on one thread).
TEST(BinaryLogParts, TypesDefinedAllThroughALogAreGuessedAgainNotWalkedAgain) {
    BinaryLogBuilder b = head();
    std::vector<int> lateTypes;
    for (int i = 0; i < 3000; ++i) {
        messages(b, i * 4, 4);
        if (i % 600 == 300) {
            const int type = 160 + i / 600;
            b.fmt(type, 13, ("LT" + std::to_string(i / 600)).c_str(), "QH", "TimeUS,V");
            lateTypes.push_back(type);
        }
        for (const int type : lateTypes) b.msg(type, fields(static_cast<uint64_t>(i), static_cast<uint16_t>(type)));
    }
    for (const LineSelection& sel : {LineSelection{"LT", false}, LineSelection{{}, true}}) {
        const Read want = oneWalk(b.bytes, sel);
        for (const size_t threads : {1, 2, 4}) {
            BinaryPartsJoined joined;
            expectSame(want, inParts(b.bytes, sel, threads, 4096, kBinaryBlockSize, &joined),
                       "threads " + std::to_string(threads) + " all " + std::to_string(sel.keepAll));
            EXPECT_EQ(joined.walkedAgain, 0u) << threads;
            EXPECT_GT(joined.guessedAgain, 0u) << threads;
        }
    }
}

// Parts far longer than the bytes a guess marks, walked two side by side: damage of every
// kind and redefinitions all through the log, blocks of a few hundred bytes to whole parts.
TEST(BinaryLogParts, DamageAllThroughALongLogGivesTheOneWalk) {
    BinaryLogBuilder b = head();
    for (int i = 0; i < 400; ++i) {
        messages(b, i * 50, 50);
        switch (i % 7) {
        case 0: b.raw("\x01\x02\x03"); break;
        case 1: b.raw(std::string("\xA3\x95\xC9\x00\x00", 5)); break;
        case 2: b.raw(std::string(40, '\xA3')); break;
        case 3: b.raw(headerInPayload()); break;
        case 4: b.fmt(152, 2, "S", "", ""); break;
        case 5: if (i % 5 == 0) b.fmt(151, i % 2 ? 5 : 7, "L", i % 2 ? "H" : "HH", "V"); break;
        default: b.raw(std::string(300, '\x55'));
        }
    }
    for (const LineSelection& sel : {LineSelection{"CAM", false}, LineSelection{{}, true}}) {
        const Read want = oneWalk(b.bytes, sel);
        ASSERT_GT(want.scan.damage.places, 200);
        for (const size_t part : {size_t{997}, size_t{4096}, size_t{65536}})
            for (const size_t block : {size_t{300}, size_t{4096}, kBinaryBlockSize})
                for (const size_t threads : {1, 3})
                    expectSame(want, inParts(b.bytes, sel, threads, part, block),
                               "part " + std::to_string(part) + " block " + std::to_string(block) + " threads " +
                                   std::to_string(threads) + " all " + std::to_string(sel.keepAll));
    }
}

TEST(BinaryLogParts, ProgressComesAtEachMultipleOnceAscendingAcrossParts) {
    BinaryLogBuilder b = head();
    messages(b, 0, 350000);
    // Beyond 1 MB, the first part is shorter than the others.
    for (const size_t part : {size_t{4093}, size_t{65536}, size_t{1} << 20, size_t{3} << 20}) {
        BinaryPartsJoined joined;
        expectSame(oneWalk(b.bytes, {"CAM", false}), inParts(b.bytes, {"CAM", false}, 4, part, kBinaryBlockSize, &joined),
                   "part " + std::to_string(part));
        EXPECT_EQ(joined.walkedAgain, 0u) << part;
    }
}

TEST(BinaryLogParts, AConversionHandsOnWhatTheOneWalkKeeps) {
    BinaryLogBuilder b = head();
    messages(b, 0, 400000);
    const Read want = oneWalk(b.bytes, {{}, true});
    std::string streamed;
    const KeptSink sink = [&](std::string_view lines) { streamed.append(lines); };
    MemoryFile file(b.bytes);
    // The keyword read's part size asked for: the conversion's own is used.
    const LogScan got = readBinaryLogInParts(file, 3, {{}, true, &sink}, {}, nullptr, kLogChunkSize);
    EXPECT_FALSE(streamed.empty());
    EXPECT_TRUE(streamed + got.kept == want.scan.kept);
    EXPECT_EQ(got.linesRead, want.scan.linesRead);
    EXPECT_EQ(got.linesKept, want.scan.linesKept);
}

TEST(BinaryLogParts, AFailedReadInAnyPartIsTheReadsFailure) {
    BinaryLogBuilder b = head();
    messages(b, 0, 3000);
    for (const size_t failAt : {size_t{10}, b.bytes.size() / 2, b.bytes.size() - 3}) {
        MemoryFile source(b.bytes, failAt, 23);
        try {
            readBinaryLogInParts(source, 3, {"CAM", false}, {}, nullptr, 1000);
            ADD_FAILURE() << "no failure at " << failAt;
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.code(), 23);
        }
    }
}

TEST(BinaryLogParts, ALogThatDoesNotBeginWithTheFmtOfFmtIsRefused) {
    std::string log = head().bytes;
    log[4] = '\x5A';  // the FMT of FMT's length
    MemoryFile source(log);
    EXPECT_THROW(readBinaryLogInParts(source, 3, {"CAM", false}, {}, nullptr, 64), Failure);
}

TEST(BinaryLogParts, AProgressCallThatThrowsStopsTheReadWithItsFailure) {
    BinaryLogBuilder b = head();
    messages(b, 0, 300000);
    MemoryFile source(b.bytes);
    EXPECT_THROW(
        readBinaryLogInParts(source, 4, {"L", false}, [](int64_t) { throw Failure("stopped"); }, nullptr, 4096),
        Failure);
}

}  // namespace
}  // namespace morvane
