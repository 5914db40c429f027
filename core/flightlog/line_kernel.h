#pragma once
// The inner loop of the keyword read: one pass over a block that counts the line ends and
// finds the line starts worth a closer look, so that a line that cannot be kept costs no
// more than its bytes passing through the vector unit.
//
// A candidate is a line start that may hold a kept line or end the log: its byte is a CR
// (dropped, so the keyword may begin after it) or 0x1A, or its first bytes are the
// keyword's, up to a CR or the end of the block, where only the slow path can decide.
// When FMT lines are looked for too, so is a line whose first bytes are "FMT, " in the same
// sense, so that the one pass over a block finds both. Every other line is counted and
// passed over.
#include <cstdint>
#include <span>
#include <string_view>

namespace morvane {

// A line whose first byte is this ends the log.
constexpr char kEndOfLog = 0x1A;

struct LineStep {
    const char* stop;   // where the scan stopped
    uint64_t lineEnds;  // LFs in [p, stop)
    bool candidate;     // stop is a candidate line start
};

// The start of a text log's FMT line, CRs left out.
constexpr std::string_view kFmtLineStart = "FMT, ";

// What makes a line start a candidate beside CR and 0x1A.
struct LineTargets {
    std::string_view keyword;
    bool fmtLines = false;  // lines that begin kFmtLineStart
};

// Scans [p, end). p is a line start when startsLine; so is every byte after an LF. Stops
// at the first candidate, or just after the maxLineEnds-th LF (candidate false, even when
// the next byte is one), or at end. maxLineEnds must be at least 1.
using LineKernel = LineStep (*)(const char* p, const char* end, bool startsLine, LineTargets targets,
                                uint64_t maxLineEnds);

// The fastest kernel this processor runs.
LineStep scanLineStarts(const char* p, const char* end, bool startsLine, LineTargets targets,
                        uint64_t maxLineEnds);

// Byte by byte: the reference that the vector kernels are tested against, and the kernel
// where no vector unit is known.
LineStep scanLineStartsPortable(const char* p, const char* end, bool startsLine, LineTargets targets,
                                uint64_t maxLineEnds);

struct NamedLineKernel {
    const char* name;
    LineKernel run;
};

// Every kernel that runs here, the portable one first; the last is the one scanLineStarts uses.
std::span<const NamedLineKernel> lineKernels();

}  // namespace morvane
