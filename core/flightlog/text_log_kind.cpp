#include "core/flightlog/text_log_kind.h"

#include "core/flightlog/text_log_reader.h"

namespace morvane {

LogScan TextLogKind::read(ByteSource& source, LogPart, LineSelection selection, const ReadProgress& onProgress,
                          FmtCatalogue* formats) const {
    return scanTextLog(source, selection, onProgress, formats);
}

}  // namespace morvane
