#include "core/flightlog/log_kind.h"

#include "core/flightlog/binary_log_kind.h"
#include "core/flightlog/text_log_kind.h"

namespace morvane {

std::span<const LogKind* const> logKinds() {
    // A new kind: its files in this folder and one line here, before the text log.
    static const BinaryLogKind binary;
    static const TextLogKind text;
    static const LogKind* const kinds[] = {&binary, &text};
    return kinds;
}

const LogKind& logKindOf(std::string_view head, std::span<const LogKind* const> kinds) {
    for (const LogKind* k : kinds)
        if (k->recognises(head)) return *k;
    return *kinds.back();
}

}  // namespace morvane
