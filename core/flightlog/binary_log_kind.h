#pragma once
// The binary flight log (DataFlash messages), read as the lines of its text form.
#include "core/flightlog/log_kind.h"

namespace morvane {

class BinaryLogKind final : public LogKind {
public:
    std::string_view name() const override { return "binary"; }
    bool recognises(std::string_view head) const override;
    LogScan read(ByteSource& source, LogPart part, LineSelection selection, const ReadProgress& onProgress,
                 FmtCatalogue* formats) const override;
};

}  // namespace morvane
