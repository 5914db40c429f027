// The read-ahead on a thread of its own and inline (one core), and read at offsets by two,
// one or no threads beside the walk's own reads: the same blocks in order, the end once, and
// a failed read raised where the walk asks for the block, after every block before it.
#include <gtest/gtest.h>

#include <string>

#include "core/failures.h"
#include "core/flightlog/read_ahead.h"
#include "tests/support/byte_sources.h"

namespace morvane {
namespace {

std::string readThrough(ReadAhead& ahead, std::string* partial = nullptr) {
    std::string got;
    ReadAhead::Block* held = nullptr;
    for (;;) {
        ReadAhead::Block* b = ahead.next();
        if (held) ahead.release(held);
        held = b;
        got.append(reinterpret_cast<const char*>(b->data), b->size);
        if (partial) *partial = got;
        if (b->end) break;
    }
    ahead.release(held);
    return got;
}

std::string readThrough(ByteSource& source, bool readInline) {
    ReadAhead ahead(source, 7, 3, 4, readInline);
    return readThrough(ahead);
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

TEST(ReadAhead, AtOffsetsGivesTheBytesInOrderAndFailsWhereTheWalkIs) {
    std::string bytes;
    for (int i = 0; i < 1001; ++i) bytes += static_cast<char>(i * 7);
    // Sizes that end inside a block, at a block's end (1001 = 143 x 7) and at once.
    for (const size_t size : {size_t{1000}, size_t{1001}, size_t{0}, size_t{3}}) {
        for (const size_t readers : {0, 1, 2}) {
            for (int round = 0; round < 20; ++round) {
                testing::MemoryFile file(std::string_view(bytes).substr(0, size));
                ReadAhead ahead(file, 7, 3, 4, readers, 0);
                ASSERT_EQ(readThrough(ahead), bytes.substr(0, size)) << size << " bytes, " << readers << " readers";
            }
        }
    }
    for (const size_t readers : {0, 1, 2}) {
        testing::MemoryFile file(bytes, 333, 23);
        ReadAhead ahead(file, 7, 3, 4, readers, 0);
        std::string partial;
        try {
            readThrough(ahead, &partial);
            ADD_FAILURE() << "no failure, " << readers << " readers";
        } catch (const EInOutError& e) {
            EXPECT_EQ(e.code(), 23);
        }
        // The block at 329 is the first that reaches past byte 333.
        EXPECT_EQ(partial, bytes.substr(0, 329)) << readers << " readers";
    }
    // From an offset on: the bytes after it.
    testing::MemoryFile file(bytes);
    ReadAhead ahead(file, 7, 3, 4, 2, 16);
    EXPECT_EQ(readThrough(ahead), bytes.substr(16));
}

}  // namespace
}  // namespace morvane
