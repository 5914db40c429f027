#pragma once
// The log as the fast read sees it, whatever its kind: the first kind of the list that
// recognises its first bytes (never its name) reads it; a text log is the last resort.
#include <span>

#include "core/flightlog/log_kind.h"
#include "core/flightlog/log_lines.h"
#include "core/flightlog/message_format.h"
#include "core/platform/input_file.h"

namespace morvane {

// formats, when given, receives every FMT the log declares (FMT messages, or the text
// lines that begin "FMT, "), in the order read.
LogScan readLog(ByteSource& source, LineSelection selection, const ReadProgress& onProgress = {},
                FmtCatalogue* formats = nullptr);

// The same with the kinds to choose from given (a test's own list).
LogScan readLog(ByteSource& source, std::span<const LogKind* const> kinds, LineSelection selection,
                const ReadProgress& onProgress = {}, FmtCatalogue* formats = nullptr);

}  // namespace morvane
