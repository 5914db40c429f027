// The read-ahead on a thread of its own and inline (one core): the same blocks in order, the
// end once, and a failed read raised where the walk asks for the block.
#include <gtest/gtest.h>

#include <string>

#include "core/failures.h"
#include "core/flightlog/read_ahead.h"
#include "tests/support/byte_sources.h"

namespace morvane {
namespace {

std::string readThrough(ByteSource& source, bool readInline) {
    ReadAhead ahead(source, 7, 3, 4, readInline);
    std::string got;
    ReadAhead::Block* held = nullptr;
    for (;;) {
        ReadAhead::Block* b = ahead.next();
        if (held) ahead.release(held);
        held = b;
        got.append(reinterpret_cast<const char*>(b->data), b->size);
        if (b->end) break;
    }
    ahead.release(held);
    return got;
}

TEST(ReadAhead, InlineAndOnAThreadGiveTheSameBlocksAndFailures) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) bytes += static_cast<char>(i * 7);
    for (const bool readInline : {false, true}) {
        testing::ChunkedSource source(bytes, 5);
        EXPECT_EQ(readThrough(source, readInline), bytes) << readInline;
        testing::FailingSource failing(bytes, 333, 23);
        try {
            readThrough(failing, readInline);
            ADD_FAILURE() << "no failure, inline " << readInline;
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.code(), 23);
        }
    }
}

}  // namespace
}  // namespace morvane
