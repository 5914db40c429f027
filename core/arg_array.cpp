#include "core/arg_array.h"

#include <cstring>

namespace morvane {

ArgArray SplitToArgArray(std::string line, char delimiter) {
    ArgArray fields(kArgArraySize);
    const char* p = line.data();
    const char* const end = p + line.size();
    size_t count = 0;
    // The last element takes the rest of the line, delimiters and all, so that a line with
    // more fields than elements loses nothing and fields 0 to 253 stay exact.
    while (count + 1 < kArgArraySize) {
        const void* hit = std::memchr(p, delimiter, static_cast<size_t>(end - p));
        if (hit == nullptr) break;
        const char* q = static_cast<const char*>(hit);
        fields[count++].assign(p, q);
        p = q + 1;
    }
    fields[count].assign(p, end);
    return fields;
}

}  // namespace morvane
