#include "core/flightlog/log_lines.h"

namespace morvane {
namespace {

// Large enough that a write per batch costs nothing, small enough to stay far below the
// conversion's memory bound.
constexpr size_t kKeptBatch = size_t{4} << 20;

}  // namespace

void drainKept(LogScan& scan, const KeptSink* sink) {
    if (!sink || scan.kept.size() < kKeptBatch) return;
    const std::string_view kept(scan.kept);
    // After the line end that two whole lines follow (and a line still being copied).
    size_t cut = kept.size();
    for (int ends = 0; ends < 3; ++ends) {
        if (cut < 2) return;
        cut = kept.rfind("\r\n", cut - 2);
        if (cut == std::string_view::npos) return;
    }
    cut += 2;
    (*sink)(kept.substr(0, cut));
    scan.kept.erase(0, cut);
    scan.keptLineNumbers.clear();
}

}  // namespace morvane
