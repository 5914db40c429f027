#pragma once
// The log as the fast read sees it, whatever its kind: the first kind of the list that
// recognises its first bytes (never its name) reads it; a text log is the last resort.
#include "core/flightlog/log_lines.h"
#include "core/flightlog/message_format.h"
#include "core/platform/input_file.h"

namespace morvane {

// formats, when given, receives every FMT the log declares (FMT messages, or the text
// lines that begin "FMT, "), in the order read.
LogScan readLog(ByteSource& source, LineSelection selection, const ReadProgress& onProgress = {},
                FmtCatalogue* formats = nullptr);

}  // namespace morvane
