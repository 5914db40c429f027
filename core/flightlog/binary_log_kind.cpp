#include "core/flightlog/binary_log_kind.h"

#include "core/flightlog/binary_log_reader.h"

namespace morvane {

bool BinaryLogKind::recognises(std::string_view head) const { return head.starts_with(kBinaryLogStart); }

LogScan BinaryLogKind::read(ByteSource& source, LogPart, LineSelection selection, const ReadProgress& onProgress,
                            FmtCatalogue* formats) const {
    return scanBinaryLog(source, selection, onProgress, formats);
}

}  // namespace morvane
