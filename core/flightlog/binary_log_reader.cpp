#include "core/flightlog/binary_log_reader.h"

#include <cstring>

#include "core/failures.h"
#include "core/flightlog/binary_scanner.h"
#include "core/flightlog/read_ahead.h"
#include "core/texts.h"

namespace morvane {

LogScan scanBinaryLog(ByteSource& source, LineSelection selection, const ReadProgress& onProgress,
                      FmtCatalogue* formats, size_t blockSize, bool fromOffsetZero) {
    if (blockSize == 0) blockSize = kBinaryBlockSize;
    BinaryScanner scanner(selection, onProgress, formats, source.sizeHint());
    constexpr size_t headroom = kBinaryLookAhead + kBinaryFmtLength;
    ReadAhead ahead = fromOffsetZero && source.readsAt()
                          ? ReadAhead(source, blockSize, headroom, 8, ReadAhead::readersForCores(), 0)
                          : ReadAhead(source, blockSize, headroom);
    // The bytes not walked yet, at the end of the block before: at most kBinaryLookAhead, or
    // less than the FMT of FMT before it has been checked, so that the next block's headroom
    // holds them.
    const unsigned char* rest = nullptr;
    size_t restSize = 0;
    ReadAhead::Block* held = nullptr;
    bool checked = false;
    for (;;) {
        ReadAhead::Block* b = ahead.next();
        unsigned char* const start = b->data - restSize;
        if (restSize > 0) std::memcpy(start, rest, restSize);
        if (held) ahead.release(held);
        held = b;
        const size_t avail = restSize + b->size;
        if (!checked) {
            if (avail < kBinaryFmtLength && !b->end) {
                rest = start;
                restSize = avail;
                continue;
            }
            if (!startsBinaryLog(start, avail))
                throw Failure(texts::notBinaryLog(), texts::notBinaryLog(Language::English));
            checked = true;
        }
        const size_t used = scanner.walk(start, avail, b->end);
        scanner.drain();
        if (b->end) break;
        rest = start + used;
        restSize = avail - used;
    }
    ahead.release(held);
    return scanner.finish();
}

}  // namespace morvane
