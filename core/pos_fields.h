#pragma once
// The fields that the extraction keeps, reached without building the 255-field array: a
// scan from comma to comma that stops after the highest selected field. It gives what
// SplitToArgArray followed by the selection gives; the tests hold the two together.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "core/survey.h"

namespace morvane {

// Bit n set when flag n (1 to 20) selects field n.
inline uint32_t selectedFieldMask(const FieldFlags& flags) {
    uint32_t mask = 0;
    for (int n = 1; n <= FieldFlags::kCount; ++n)
        if (flags.selects(n)) mask |= uint32_t{1} << n;
    return mask;
}

// Appends each selected non-empty field of line, in field order, each followed by ",".
inline void appendSelectedFields(std::string_view line, uint32_t mask, std::string& out) {
    const char* p = line.data();
    const char* const end = p + line.size();
    for (int field = 0; mask >> field != 0; ++field) {
        const void* hit = std::memchr(p, ',', static_cast<size_t>(end - p));
        const char* const fieldEnd = hit != nullptr ? static_cast<const char*>(hit) : end;
        if ((mask >> field & 1) != 0 && fieldEnd != p) {
            out.append(p, fieldEnd);
            out.push_back(',');
        }
        if (hit == nullptr) return;
        p = fieldEnd + 1;
    }
}

}  // namespace morvane
