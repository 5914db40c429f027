#pragma once
// A GPS IFD added to an EXIF payload by appending only. Every byte of the TIFF structure
// stays where it was, so that the offsets inside maker notes (which readers take as fixed)
// still point at what they pointed at. What changes in the old bytes: the GPS pointer's value
// in IFD0 when IFD0 has one; otherwise the header's IFD0 offset, which then points at a copy
// of IFD0 with the pointer added (appended too).
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace morvane::geotag {

enum TiffType : uint16_t { kByte = 1, kAscii = 2, kLong = 4, kRational = 5 };

// One entry of the new IFD, its value in no byte order yet.
struct TiffEntry {
    uint16_t tag = 0;
    TiffType type = kByte;
    std::string bytes;                                   // kByte and kAscii (with its NUL)
    std::vector<std::pair<uint32_t, uint32_t>> rationals;  // kRational
    uint32_t count() const { return type == kRational ? static_cast<uint32_t>(rationals.size()) : static_cast<uint32_t>(bytes.size()); }
};

enum class AppendRefusal {
    None,
    Malformed,   // the payload's TIFF header or IFD0 cannot be read
    HasGps,      // IFD0 points at a GPS IFD with entries, and replacing was not asked for
    TooLarge,    // the segment would exceed the 65,535 bytes its length field can say
};

struct AppendResult {
    AppendRefusal refusal = AppendRefusal::None;
    std::string payload;  // the new payload ("Exif\0\0" and the TIFF structure)
    // The byte ranges of the old payload that changed (a pointer's four bytes), for the
    // read-back's comparison of everything else.
    std::vector<std::pair<size_t, size_t>> changed;
};

constexpr size_t kMaxSegmentPayload = 65533;  // 65,535 less the length field's own two bytes

// entries: the new GPS IFD, any order (written ascending by tag). replaceGps: an existing GPS
// IFD is left where it is, no longer pointed at.
AppendResult appendGpsIfd(std::string_view payload, std::vector<TiffEntry> entries, bool replaceGps);

// Whether the payload's IFD0 points at a GPS IFD that holds any entry.
bool payloadHasGps(std::string_view payload);

}  // namespace morvane::geotag
