// The log reader: random contents read with random block sizes and short reads must give
// the lines that a plain byte-by-byte reader of the line rules gives, and every line
// kernel must stop where the portable one stops.
#include <algorithm>
#include <string>
#include <vector>

#include "core/line_kernel.h"
#include "core/log_scan.h"
#include "fuzz/choppy_source.h"
#include "fuzz/fuzz_input.h"
#include "tests/references.h"

namespace {

using morvane::LogScan;
using morvane::fuzz::ChoppySource;

void checkKernels(std::string_view buf, bool startsLine, std::string_view keyword, uint64_t maxLineEnds) {
    const char* p = buf.data();
    const char* end = p + buf.size();
    const morvane::LineStep want = morvane::scanLineStartsPortable(p, end, startsLine, keyword, maxLineEnds);
    for (const auto& k : morvane::lineKernels()) {
        const morvane::LineStep got = k.run(p, end, startsLine, keyword, maxLineEnds);
        if (got.stop != want.stop || got.lineEnds != want.lineEnds || got.candidate != want.candidate) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    morvane::fuzz::FuzzInput in(data, size);
    const uint8_t mode = in.byte();
    const bool keepAll = (mode & 1) != 0;
    const size_t blockSize = 1 + in.byte() % 200;
    std::vector<size_t> pieces;
    for (int i = 0, n = 1 + in.byte() % 4; i < n; ++i) pieces.push_back(in.byte());
    const std::string keyword(in.piece(5));
    const std::string log(in.rest());

    ChoppySource source(log, pieces);
    const LogScan got = morvane::scanLog(source, {keyword, keepAll}, {}, blockSize);
    const LogScan want = morvane::testing::modelScan(log, {keyword, keepAll});
    if (got.linesRead != want.linesRead || got.linesKept != want.linesKept || got.kept != want.kept) __builtin_trap();

    checkKernels(log, (mode & 2) != 0, keyword, 1 + (mode >> 2));
    return 0;
}
