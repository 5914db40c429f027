#include "core/flightlog/log_read.h"

#include <algorithm>
#include <cstring>

#include "core/flightlog/log_kind.h"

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
    bool readsAt() const override { return rest_.readsAt(); }
    size_t readAt(int64_t offset, char* buf, size_t size) override { return rest_.readAt(offset, buf, size); }

private:
    ByteSource& rest_;
    std::string_view head_;
};

}  // namespace

LogScan readLog(ByteSource& source, LineSelection selection, const ReadProgress& onProgress, FmtCatalogue* formats) {
    return readLog(source, logKinds(), selection, onProgress, formats);
}

LogScan readLog(ByteSource& source, std::span<const LogKind* const> kinds, LineSelection selection,
                const ReadProgress& onProgress, FmtCatalogue* formats) {
    char head[kLogHeadSize];
    size_t have = 0;
    while (have < sizeof head) {
        const size_t n = source.read(head + have, sizeof head - have);
        if (n == 0) break;
        have += n;
    }
    PeekedSource whole(source, {head, have});
    return logKindOf({head, have}, kinds).read(whole, LogPart{}, selection, onProgress, formats);
}

}  // namespace morvane
