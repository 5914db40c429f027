#include "core/flightlog/text_log_kind.h"

#include "core/flightlog/cut_last_line.h"
#include "core/flightlog/text_log_reader.h"

namespace morvane {

LogScan TextLogKind::read(ByteSource& source, LogPart part, LineSelection selection, const ReadProgress& onProgress,
                          FmtCatalogue* formats) const {
    // The log's last line is looked at once read, for a log cut short in its middle.
    TailKeepingSource tailed(source);
    LogScan scan = scanTextLog(tailed, selection, onProgress, formats);
    scan.damage.cutShort = part.to < 0 && tailed.known() && lastKeptLineCutShort(scan.kept, tailed.tail());
    return scan;
}

}  // namespace morvane
