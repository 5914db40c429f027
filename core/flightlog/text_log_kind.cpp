#include "core/flightlog/text_log_kind.h"

#include "core/flightlog/cut_last_line.h"
#include "core/flightlog/text_log_parts.h"
#include "core/flightlog/text_log_reader.h"

namespace morvane {

LogScan TextLogKind::read(ByteSource& source, LogPart part, LineSelection selection, const ReadProgress& onProgress,
                          FmtCatalogue* formats) const {
    if (!part.whole()) return readTextPart(source, part, selection, formats).scan;
    // A FIFO, a device or a file that cannot be read at an offset is read in one pass.
    if (source.readsAt())
        if (const size_t threads = textReadThreads(source.sizeHint()); threads > 1) {
            LogScan scan = readTextLogInParts(source, threads, selection, onProgress, formats);
            std::string tail;
            scan.damage.cutShort = tailOfFile(source, source.sizeHint(), tail) && lastKeptLineCutShort(scan.kept, tail);
            return scan;
        }
    // The log's last line is looked at once read, for a log cut short in its middle.
    TailKeepingSource tailed(source);
    LogScan scan = scanTextLog(tailed, selection, onProgress, formats);
    scan.damage.cutShort = part.to < 0 && tailed.known() && lastKeptLineCutShort(scan.kept, tailed.tail());
    return scan;
}

}  // namespace morvane
