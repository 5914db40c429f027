#pragma once
// The text flight log: lines, whatever their bytes. It recognises every log, so it stands
// last in the list of kinds.
#include "core/flightlog/log_kind.h"

namespace morvane {

class TextLogKind final : public LogKind {
public:
    std::string_view name() const override { return "text"; }
    bool recognises(std::string_view) const override { return true; }
    LogScan read(ByteSource& source, LogPart part, LineSelection selection, const ReadProgress& onProgress,
                 FmtCatalogue* formats) const override;
};

}  // namespace morvane
