#include "core/flightlog/binary_log_kind.h"

#include "core/flightlog/binary_log_parts.h"
#include "core/flightlog/binary_log_reader.h"

namespace morvane {

bool BinaryLogKind::recognises(std::string_view head) const { return head.starts_with(kBinaryLogStart); }

LogScan BinaryLogKind::read(ByteSource& source, LogPart, LineSelection selection, const ReadProgress& onProgress,
                            FmtCatalogue* formats) const {
    // The whole log, as readLog hands it: its bytes are the file's from offset 0 on. A file
    // of two parts or more is walked in parts on as many threads as the text read takes (on
    // one core the calling thread alone, two parts side by side keeping it busy); a smaller
    // file, a FIFO, a device or standard input in one walk.
    if (source.readsAt() && source.sizeHint() >= 2 * kLogChunkSize)
        return readBinaryLogInParts(source, textReadThreads(source.sizeHint()), selection, onProgress, formats);
    return scanBinaryLog(source, selection, onProgress, formats, kBinaryBlockSize, true);
}

}  // namespace morvane
