#pragma once
// The log as the fast read sees it, whatever its kind: a binary log (recognised by its
// first bytes, never by its name) is read as the lines of its text form, anything else as
// a text log. Both collect the formats that the log declares.
#include <cstdint>
#include <functional>

#include "core/flightlog/message_format.h"
#include "core/log_scan.h"
#include "core/platform/input_file.h"

namespace morvane {

// formats, when given, receives every FMT the log declares (FMT messages, or the text
// lines that begin "FMT, "), in the order read.
LogScan readLog(ByteSource& source, LineSelection selection, const std::function<void(int64_t)>& onProgress = {},
                FmtCatalogue* formats = nullptr);

}  // namespace morvane
