// The log reader: random contents read with random block sizes and short reads must give
// the lines (and the FMT lines) that a plain byte-by-byte reader of the line rules gives,
// and so must the read in parts; every line kernel must stop where the portable one stops.
#include <algorithm>
#include <string>
#include <vector>

#include "core/flightlog/line_kernel.h"
#include "core/flightlog/text_log_parts.h"
#include "core/flightlog/text_log_reader.h"
#include "fuzz/choppy_source.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/byte_sources.h"
#include "tests/support/references.h"

namespace {

using morvane::LogScan;
using morvane::fuzz::ChoppySource;

void checkKernels(std::string_view buf, bool startsLine, morvane::LineTargets targets, uint64_t maxLineEnds) {
    const char* p = buf.data();
    const char* end = p + buf.size();
    const morvane::LineStep want = morvane::scanLineStartsPortable(p, end, startsLine, targets, maxLineEnds);
    for (const auto& k : morvane::lineKernels()) {
        const morvane::LineStep got = k.run(p, end, startsLine, targets, maxLineEnds);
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
    const size_t chunk = 1 + in.byte() % 64;
    const std::string keyword(in.piece(5));
    const std::string log(in.rest());

    // The same read with the FMT lines collected and without: the lines must not change.
    const LogScan want = morvane::testing::modelScan(log, {keyword, keepAll});
    for (const bool withFormats : {false, true}) {
        ChoppySource source(log, pieces);
        morvane::FmtCatalogue formats;
        const LogScan got =
            morvane::scanTextLog(source, {keyword, keepAll}, {}, withFormats ? &formats : nullptr, blockSize);
        if (got.linesRead != want.linesRead || got.linesKept != want.linesKept || got.kept != want.kept)
            __builtin_trap();
        if (withFormats && morvane::testing::describeFormats(formats) !=
                               morvane::testing::describeFormats(morvane::testing::modelFormats(log)))
            __builtin_trap();
    }

    // The read in parts, its borders anywhere, on one thread and on three, gives the one pass,
    // the kept lines' numbers in the log among it.
    ChoppySource whole(log, {log.size() + 1});
    const LogScan onePass = morvane::scanTextLog(whole, {keyword, keepAll});
    for (const size_t threads : {size_t{1}, size_t{3}}) {
        morvane::testing::MemoryFile source(log);
        morvane::FmtCatalogue formats;
        const LogScan got = morvane::readTextLogInParts(source, threads, {keyword, keepAll}, {}, &formats, chunk);
        if (got.linesRead != want.linesRead || got.linesKept != want.linesKept || got.kept != want.kept)
            __builtin_trap();
        if (got.keptLineNumbers != onePass.keptLineNumbers) __builtin_trap();
        if (morvane::testing::describeFormats(formats) !=
            morvane::testing::describeFormats(morvane::testing::modelFormats(log)))
            __builtin_trap();
    }

    for (const bool fmtLines : {false, true})
        checkKernels(log, (mode & 2) != 0, {keyword, fmtLines}, 1 + (mode >> 2));
    return 0;
}
