#pragma once
// One kind of flight log: how to recognise it by its first bytes, and how to read it as
// lines and formats. The kinds the program knows stand in one list (log_kinds.cpp); the
// first that recognises a log reads it.
#include <cstdint>
#include <span>
#include <string_view>

#include "core/flightlog/log_lines.h"
#include "core/flightlog/message_format.h"
#include "core/platform/input_file.h"

namespace morvane {

// How many first bytes a kind is shown to recognise its logs (fewer for a shorter log).
constexpr size_t kLogHeadSize = 16;

// The bytes [from, to) of a log file; to < 0: up to the end of the file.
struct LogPart {
    int64_t from = 0;
    int64_t to = -1;
    bool whole() const { return from == 0 && to < 0; }
};

class LogKind {
public:
    virtual ~LogKind() = default;
    virtual std::string_view name() const = 0;
    // Whether a log whose first bytes are head is of this kind; never from its file name.
    virtual bool recognises(std::string_view head) const = 0;
    // Reads the log into the kept lines, and every format it declares into formats when
    // given. A part other than the whole is read through source.readAt: the lines (or
    // messages) that begin in it, part.from being where one begins; a kind that cannot
    // start inside a log (the binary one: a resync there could find other messages than the
    // walk from the start) reads the whole. A kind works on the source block by block, never
    // line by line. Throws the Failure that the user must see.
    virtual LogScan read(ByteSource& source, LogPart part, LineSelection selection, const ReadProgress& onProgress,
                         FmtCatalogue* formats) const = 0;
};

// Every kind, most particular first: a text log recognises anything, so it stands last.
std::span<const LogKind* const> logKinds();

// The kind of kinds (logKinds() unless given) that reads a log beginning with head: the
// first that recognises it, else the last.
const LogKind& logKindOf(std::string_view head, std::span<const LogKind* const> kinds = logKinds());

}  // namespace morvane
