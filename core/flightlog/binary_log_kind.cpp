#include "core/flightlog/binary_log_kind.h"

#include "core/flightlog/binary_log_parts.h"
#include "core/flightlog/binary_log_reader.h"

namespace morvane {

bool BinaryLogKind::recognises(std::string_view head) const { return head.starts_with(kBinaryLogStart); }

LogScan BinaryLogKind::read(ByteSource& source, LogPart, LineSelection selection, const ReadProgress& onProgress,
                            FmtCatalogue* formats) const {
    // The whole log, as readLog hands it: its bytes are the file's from offset 0 on. A file
    // is walked in parts where the cores are there (the text read's rule); a FIFO, a device
    // or standard input in one walk.
    if (source.readsAt())
        if (const size_t threads = textReadThreads(source.sizeHint()); threads > 1)
            return readBinaryLogInParts(source, threads, selection, onProgress, formats);
    return scanBinaryLog(source, selection, onProgress, formats, kBinaryBlockSize, true);
}

}  // namespace morvane
