#pragma once
// "500M", "1G", "64k": a size given to the generators, in bytes (decimal units).
#include <cstdint>
#include <cstdlib>

inline uint64_t parseSize(const char* s) {
    char* end = nullptr;
    double v = std::strtod(s, &end);
    switch (*end) {
    case 'k': case 'K': v *= 1e3; break;
    case 'm': case 'M': v *= 1e6; break;
    case 'g': case 'G': v *= 1e9; break;
    default: break;
    }
    return static_cast<uint64_t>(v);
}
