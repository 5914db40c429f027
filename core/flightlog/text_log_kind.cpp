#include "core/flightlog/text_log_kind.h"

#include "core/flightlog/text_log_parts.h"
#include "core/flightlog/text_log_reader.h"

namespace morvane {

LogScan TextLogKind::read(ByteSource& source, LogPart part, LineSelection selection, const ReadProgress& onProgress,
                          FmtCatalogue* formats) const {
    if (!part.whole()) return readTextPart(source, part, selection, formats).scan;
    // A FIFO, a device or a file that cannot be read at an offset is read in one pass.
    if (source.readsAt())
        if (const size_t threads = textReadThreads(source.sizeHint()); threads > 1)
            return readTextLogInParts(source, threads, selection, onProgress, formats);
    return scanTextLog(source, selection, onProgress, formats);
}

}  // namespace morvane
