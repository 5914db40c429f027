#include "core/log_read.h"

#include <algorithm>
#include <cstring>

#include "core/cut_last_line.h"
#include "core/flightlog/binary_log_reader.h"

namespace morvane {
namespace {

// The source with the bytes already taken from it for the look at its start put back.
class PeekedSource : public ByteSource {
public:
    PeekedSource(ByteSource& rest, std::string_view head) : rest_(rest), head_(head) {}
    size_t read(char* buf, size_t size) override {
        if (head_.empty()) return rest_.read(buf, size);
        // The first read gives a whole block, as the source itself would.
        const size_t n = std::min(size, head_.size());
        std::memcpy(buf, head_.data(), n);
        head_.remove_prefix(n);
        return n < size ? n + rest_.read(buf + n, size - n) : n;
    }
    size_t sizeHint() const override { return rest_.sizeHint(); }

private:
    ByteSource& rest_;
    std::string_view head_;
};

}  // namespace

LogScan readLog(ByteSource& source, LineSelection selection, const std::function<void(int64_t)>& onProgress,
                FmtCatalogue* formats) {
    char head[3];
    size_t have = 0;
    while (have < sizeof head) {
        const size_t n = source.read(head + have, sizeof head - have);
        if (n == 0) break;
        have += n;
    }
    PeekedSource whole(source, {head, have});
    if (std::string_view(head, have) == kBinaryLogStart)
        return scanBinaryLog(whole, selection, onProgress, formats);
    TailKeepingSource tailed(whole);
    LogScan scan = scanLog(tailed, selection, onProgress, kLogBlockSize, formats);
    scan.damage.cutShort = tailed.known() && lastKeptLineCutShort(scan.kept, tailed.tail());
    return scan;
}

}  // namespace morvane
