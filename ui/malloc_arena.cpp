#include "ui/malloc_arena.h"

#if __has_include(<malloc.h>)
#include <malloc.h>
#endif

namespace morvane::ui {

void shareOneMallocArena() {
#ifdef M_ARENA_MAX
    // A hint: if the C library refuses it, the arenas stay as they were.
    mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace morvane::ui
