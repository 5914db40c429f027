// The photo times: the JPEG marker walk to the APP1 segment and the EXIF reading (libexif
// and our tag parsing) on any bytes. The first byte chooses what the rest is.
#include <cstring>
#include <string>

#include "core/check/photo_exif.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morvane::check;
    if (size == 0) return 0;
    const uint8_t mode = data[0] % 3;
    const unsigned char* rest = data + 1;
    const size_t n = size - 1;
    PhotoExif e;
    if (mode == 0) {
        // An APP1 payload as it stands.
        e = exifOfSegment(rest, n);
    } else if (mode == 1) {
        // A whole file.
        std::string problem;
        const auto segment = findExifSegment(
            [&](int64_t offset, unsigned char* out, size_t want) -> size_t {
                if (offset < 0 || static_cast<uint64_t>(offset) >= n) return 0;
                const size_t got = std::min(want, n - static_cast<size_t>(offset));
                std::memcpy(out, rest + offset, got);
                return got;
            },
            &problem);
        if (!segment) {
            if (problem.empty()) __builtin_trap();
            return 0;
        }
        e = exifOfSegment(reinterpret_cast<const unsigned char*>(segment->data()), segment->size());
    } else {
        const auto t = parseExifDateTime(std::string_view(reinterpret_cast<const char*>(rest), n));
        if (t && n < 19) __builtin_trap();
    }
    // A time comes with no problem, and no time always says why.
    if (mode != 2 && e.time.has_value() == !e.problem.empty()) __builtin_trap();
    return 0;
}
