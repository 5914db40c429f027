// The binary log reader: any bytes, read in random block sizes and short reads, give the
// lines, counts and damage of the same reader reading the whole log at once; the lines that
// a keyword keeps are exactly the lines of the whole text form that begin with it, so the
// decision from names never differs from the rule on the formatted line. Read at offsets by
// threads, the log gives the same; walked in parts (small parts, one to three threads), the
// same lines and their numbers, counts, damage and FMT catalogue as the one walk.
#include <algorithm>
#include <string>
#include <vector>

#include "core/failures.h"
#include "core/flightlog/binary_log_parts.h"
#include "core/flightlog/binary_log_reader.h"
#include "fuzz/choppy_source.h"
#include "fuzz/fuzz_input.h"
#include "tests/support/byte_sources.h"

namespace {

using morvane::LogScan;
using morvane::fuzz::ChoppySource;

bool read(std::string_view log, std::vector<size_t> pieces, size_t block, morvane::LineSelection sel, LogScan& out,
          morvane::FmtCatalogue* formats = nullptr) {
    ChoppySource source(log, std::move(pieces));
    try {
        out = morvane::scanBinaryLog(source, sel, {}, formats, block);
        return true;
    } catch (const morvane::Failure&) {
        return false;
    }
}

bool sameDamage(const morvane::LogDamage& a, const morvane::LogDamage& b) {
    return a.places == b.places && a.bytes == b.bytes && a.undecodable == b.undecodable;
}

// The catalogue's definitions that hold, in their order, and the one each kept line stands under.
std::string catalogue(const morvane::FmtCatalogue& formats, const std::string& kept) {
    std::string out;
    for (const morvane::MessageFormat* f : formats.inOrder()) {
        out += std::to_string(f->type) + " " + std::to_string(f->length) + " " + f->name + " " + f->format;
        for (const std::string& c : f->columns) out += "," + c;
        out += ";";
    }
    int64_t line = 0;
    for (size_t pos = 0; pos < kept.size();) {
        const size_t end = kept.find("\r\n", pos);
        const morvane::MessageFormat* f = formats.ofLineAt(std::string_view(kept).substr(pos, end - pos), line++);
        out += f ? std::to_string(f->type) + " " + f->format + ";" : "-;";
        pos = end == std::string::npos ? kept.size() : end + 2;
    }
    return out;
}

// The walk in parts with the catalogue: false when the log is refused.
bool inParts(std::string_view log, morvane::LineSelection sel, size_t threads, size_t partSize, size_t block,
             LogScan& out, std::string& formatsRead) {
    morvane::testing::MemoryFile file(log);
    morvane::FmtCatalogue formats;
    try {
        out = morvane::readBinaryLogInParts(file, threads, sel, {}, &formats, partSize, block);
    } catch (const morvane::Failure&) {
        return false;
    }
    formatsRead = catalogue(formats, out.kept);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    morvane::fuzz::FuzzInput in(data, size);
    const size_t blockSize = 1 + in.byte() % 200;
    std::vector<size_t> pieces;
    for (int i = 0, n = 1 + in.byte() % 4; i < n; ++i) pieces.push_back(in.byte());
    const std::string keyword(in.piece(12));
    const std::string log(in.rest());

    LogScan all, whole, got;
    morvane::FmtCatalogue allFormats, gotFormats;
    const bool readable = read(log, {log.size()}, 1 << 20, {{}, true}, all, &allFormats);
    if (read(log, pieces, blockSize, {{}, true}, whole) != readable) __builtin_trap();
    if (!readable) {
        // Refused in parts too.
        LogScan parted;
        std::string formats;
        if (inParts(log, {{}, true}, 2, 64, blockSize, parted, formats)) __builtin_trap();
        return 0;
    }
    if (whole.kept != all.kept || whole.linesRead != all.linesRead || !sameDamage(whole.damage, all.damage))
        __builtin_trap();
    if (all.linesKept != all.linesRead) __builtin_trap();
    // The whole file, its blocks read at their offsets by threads beside the walk.
    {
        morvane::testing::MemoryFile file(log);
        const LogScan at = morvane::scanBinaryLog(file, {{}, true}, {}, nullptr, blockSize, true);
        if (at.kept != all.kept || at.linesRead != all.linesRead || !sameDamage(at.damage, all.damage)) __builtin_trap();
    }
    if (!read(log, pieces, blockSize, {keyword, false}, got, &gotFormats)) __builtin_trap();
    // In parts, their size and the threads from the choices above (so that the seeds keep
    // their meaning): the one walk's lines and their numbers, counts, damage and catalogue.
    {
        const size_t partSize = 1 + (pieces.front() * 7 + blockSize) % 1000;
        const size_t threads = 1 + pieces.size() % 3;
        const LogScan* ones[] = {&all, &got};
        const std::string oneFormats[] = {catalogue(allFormats, all.kept), catalogue(gotFormats, got.kept)};
        const morvane::LineSelection sels[] = {{{}, true}, {keyword, false}};
        for (int i = 0; i < 2; ++i) {
            const LogScan& one = *ones[i];
            LogScan parted;
            std::string partedFormats;
            if (!inParts(log, sels[i], threads, partSize, blockSize, parted, partedFormats)) __builtin_trap();
            if (parted.kept != one.kept || parted.linesRead != one.linesRead || parted.linesKept != one.linesKept ||
                parted.keptLineNumbers != one.keptLineNumbers || !sameDamage(parted.damage, one.damage) ||
                partedFormats != oneFormats[i])
                __builtin_trap();
        }
    }

    // The keyword rule on the formatted lines.
    std::string want;
    int64_t kept = 0;
    for (size_t pos = 0; pos < all.kept.size();) {
        const size_t end = all.kept.find("\r\n", pos);
        if (end == std::string::npos) __builtin_trap();
        const std::string_view line(all.kept.data() + pos, end - pos);
        if (line.find_first_of("\r\n") != std::string_view::npos) __builtin_trap();
        if (!keyword.empty() && line.starts_with(keyword)) {
            want.append(line).append("\r\n");
            ++kept;
        }
        pos = end + 2;
    }
    if (got.kept != want || got.linesKept != kept || got.linesRead != all.linesRead || !sameDamage(got.damage, all.damage))
        __builtin_trap();
    return 0;
}
