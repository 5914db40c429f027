#pragma once
// The fields that the extraction keeps, as one bit mask for the line scan (pos_lines.h).
#include <cstdint>

#include "core/survey.h"

namespace morvane {

// Bit n set when flag n (1 to 20) selects field n.
inline uint32_t selectedFieldMask(const FieldFlags& flags) {
    uint32_t mask = 0;
    for (int n = 1; n <= FieldFlags::kCount; ++n)
        if (flags.selects(n)) mask |= uint32_t{1} << n;
    return mask;
}

}  // namespace morvane
