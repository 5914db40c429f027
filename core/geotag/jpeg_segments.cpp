/*
 * One pass reads each segment's header and steps over its payload by the length given there. It
 * needs the bytes only up to the end of the SOS segment, so a caller may pass just the front of a
 * file, and the offsets it returns count from the start of those bytes.
 */
#include "core/geotag/jpeg_segments.h"

namespace morvane::geotag {

std::optional<JpegHead> scanJpegHead(std::string_view f, std::string* problem) {
    const auto fail = [&](const char* why) -> std::optional<JpegHead> {
        if (problem) *problem = why;
        return std::nullopt;
    };
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(f[i]); };
    if (f.size() < 2 || byte(0) != 0xFF || byte(1) != 0xD8) return fail("not a JPEG file");
    JpegHead head;
    size_t at = 2;
    for (;;) {
        if (at + 2 > f.size()) return fail("the JPEG file ends before its image data");
        if (byte(at) != 0xFF) return fail("the JPEG file has a stray byte between its segments");
        const unsigned char marker = byte(at + 1);
        if (marker == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        if (marker == 0xD9) return fail("the JPEG file ends before its image data");
        // Markers without a length (SOI, TEM, RSTn) have no place before the first scan.
        if (marker == 0x00 || marker == 0x01 || marker == 0xD8 || (marker >= 0xD0 && marker <= 0xD7))
            return fail("the JPEG file has a misplaced marker before its image data");
        if (at + 4 > f.size()) return fail("the JPEG file ends before its image data");
        // Big-endian, counting its own two bytes but not the marker: FF E1 00 10 gives 16, so 14
        // payload bytes start at at + 4 and the next marker is expected at at + 18.
        const size_t length = static_cast<size_t>(byte(at + 2) << 8 | byte(at + 3));
        if (length < 2 || at + 2 + length > f.size()) return fail("a segment of the JPEG file is cut short");
        if (marker == 0xDA) {
            head.scanAt = at;
            return head;
        }
        // The first match wins. Other APP1 segments are passed over, and the explicit 6 keeps the
        // two NULs in the comparison.
        if (marker == 0xE1 && !head.hasExif() && f.substr(at + 4, length - 2).starts_with(std::string_view("Exif\0\0", 6))) {
            head.exifAt = at;
            head.exifEnd = at + 2 + length;
        }
        at += 2 + length;
    }
}

}  // namespace morvane::geotag
