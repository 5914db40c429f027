#pragma once
// Where a JPEG file's EXIF segment stands, from a walk over its markers up to the first scan.
// The geotagging replaces that segment alone; everything before and after it is copied as it is.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace morvane::geotag {

struct JpegHead {
    // The EXIF APP1 segment, marker included: [exifAt, exifEnd). Without one, both are 0.
    size_t exifAt = 0, exifEnd = 0;
    bool hasExif() const { return exifEnd > exifAt; }
    // The payload inside it ("Exif\0\0" and the TIFF structure).
    size_t payloadAt() const { return exifAt + 4; }
    size_t scanAt = 0;  // the SOS marker
};

// The head of a well-formed JPEG: SOI, then segments each with a length that fits in the file
// (fill bytes allowed before a marker), up to an SOS segment. nullopt with *problem (UTF-8)
// for anything else: no SOI, a stray byte, a segment cut short, EOI or the end of the file
// before any scan.
std::optional<JpegHead> scanJpegHead(std::string_view file, std::string* problem);

}  // namespace morvane::geotag
