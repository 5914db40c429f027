#include "core/platform/large_buffer.h"

#include <sys/mman.h>

#include <cstdint>
#include <new>

namespace morvane {
namespace {

constexpr size_t kHugePage = size_t{2} << 20;
// Below this a text has few pages to fault in, and a huge page could cost more than it saves.
constexpr size_t kLargeText = size_t{8} << 20;

}  // namespace

void reserveLarge(std::string& s, size_t size) {
    if (size <= s.capacity()) return;
    try {
        s.reserve(size);
    } catch (const std::bad_alloc&) {
        return;
    }
#ifdef MADV_HUGEPAGE
    if (s.capacity() < kLargeText) return;
    // The whole huge pages inside the buffer; a hint only, so its failure changes nothing.
    const auto begin = reinterpret_cast<uintptr_t>(s.data());
    const uintptr_t from = (begin + kHugePage - 1) & ~(kHugePage - 1);
    const uintptr_t to = (begin + s.capacity()) & ~(kHugePage - 1);
    if (to > from) ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

void releaseUnusedReserve(std::string& s) {
    // A quarter more than needed is what growth by doubling would leave on average anyway.
    // A large text keeps its room: the pages that it never wrote cost address space only,
    // while the copy that giving them back takes would hold the text twice for a moment.
    if (s.capacity() - s.size() > (size_t{1} << 20) && s.capacity() > s.size() + s.size() / 4 &&
        s.size() <= kLargeText * 8)
        s.shrink_to_fit();
}

}  // namespace morvane
