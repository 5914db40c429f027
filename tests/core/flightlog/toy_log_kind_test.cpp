// A new log kind as an exercise: a toy format recognised by its first bytes, written as
// nothing but its own class and a place in a list of kinds, read through readLog beside the
// binary and the text kinds, which go on reading their logs as before.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>

#include "core/failures.h"
#include "core/flightlog/binary_log_kind.h"
#include "core/flightlog/binary_log_reader.h"
#include "core/flightlog/log_read.h"
#include "core/flightlog/text_log_kind.h"
#include "tests/support/byte_sources.h"

namespace morvane {
namespace {

// "TOY!" then records of four bytes: a three-letter name and one value byte; the text form of
// a record is "NAM, value".
class ToyLogKind final : public LogKind {
public:
    std::string_view name() const override { return "toy"; }
    bool recognises(std::string_view head) const override { return head.starts_with("TOY!"); }
    LogScan read(ByteSource& source, LogPart, LineSelection selection, const ReadProgress&,
                 FmtCatalogue* formats) const override {
        if (formats) formats->define({1, 4, "TOY", "B", {"Value"}});
        LogScan scan;
        std::string rest;
        auto block = std::make_unique<char[]>(kBlock);
        bool header = true;
        for (size_t n; (n = source.read(block.get(), kBlock)) > 0;) {  // block by block
            rest.append(block.get(), n);
            size_t at = header ? 4 : 0;
            if (header && rest.size() < 4) continue;
            header = false;
            for (; at + 4 <= rest.size(); at += 4) {
                const std::string line = rest.substr(at, 3) + ", " + std::to_string(static_cast<unsigned char>(rest[at + 3]));
                ++scan.linesRead;
                if (selection.keepAll || (!selection.keyword.empty() && line.starts_with(selection.keyword))) {
                    scan.kept += line + "\r\n";
                    ++scan.linesKept;
                }
            }
            rest.erase(0, at);
        }
        return scan;
    }

private:
    static constexpr size_t kBlock = 64;
};

const ToyLogKind toy;
const BinaryLogKind binary;
const TextLogKind text;
const std::array<const LogKind*, 3> kKinds{&toy, &binary, &text};

LogScan readWithToy(const std::string& bytes, LineSelection selection, FmtCatalogue* formats = nullptr) {
    testing::ChunkedSource source(bytes, 7);
    return readLog(source, kKinds, selection, {}, formats);
}

TEST(ToyLogKind, IsChosenByItsFirstBytesAndReadAsLines) {
    std::string log = "TOY!";
    for (int i = 0; i < 40; ++i) log += std::string(i % 2 ? "CAM" : "GPS") + static_cast<char>(i);
    FmtCatalogue formats;
    const LogScan scan = readWithToy(log, {"CAM", false}, &formats);
    EXPECT_EQ(scan.linesRead, 40);
    EXPECT_EQ(scan.linesKept, 20);
    EXPECT_TRUE(scan.kept.starts_with("CAM, 1\r\nCAM, 3\r\n"));
    ASSERT_NE(formats.byName("TOY"), nullptr);
    EXPECT_EQ(formats.byName("TOY")->fieldOf("Value"), 1);
}

TEST(ToyLogKind, LeavesTheOtherKindsTheirLogs) {
    // A text log, even one that begins like neither kind.
    const LogScan t = readWithToy("TOYCAM, 1\r\nCAM, 2\r\n", {"CAM", false});
    EXPECT_EQ(t.linesRead, 2);
    EXPECT_EQ(t.kept, "CAM, 2\r\n");
    // The binary kind's start goes to the binary reader, which refuses a start without the
    // FMT of FMT.
    EXPECT_THROW(readWithToy(std::string(kBinaryLogStart) + std::string(200, 'x'), {"CAM", false}), Failure);
    // The program's own list knows nothing of the toy: its log reads as text.
    testing::ChunkedSource source("TOY!CAM\x01", 3);
    EXPECT_EQ(readLog(source, {{}, true}).kept, std::string("TOY!CAM\x01\r\n"));
}

}  // namespace
}  // namespace morvane
