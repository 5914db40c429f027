#pragma once
// One photo tagged in memory, and the read-back that judges a written file: the pieces that
// the copies and the in-place writing share.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/geotag/gps_values.h"
#include "core/geotag/jpeg_segments.h"

namespace morvane::geotag {

// The new EXIF segment of a photo and where the old one stood. The new file is
// file[0, oldAt) + segment + file[oldEnd, end).
struct Tagging {
    size_t oldAt = 0, oldEnd = 0;
    std::string segment;  // FF E1, the length, the new payload
    std::vector<std::pair<size_t, size_t>> changed;  // bytes of the old payload that changed
    size_t newSize(size_t oldSize) const { return oldSize - (oldEnd - oldAt) + segment.size(); }
};

// file: the photo's bytes, at least up to its first scan. nullopt with *skipped (UTF-8, why
// the photo is left as it is) when it is no well-formed JPEG, has no EXIF segment, already
// has GPS tags (unless overwriteGps), or the segment would outgrow its length field.
std::optional<Tagging> tagPhoto(std::string_view file, const std::vector<TiffEntry>& gps, bool overwriteGps,
                                std::string* skipped);

// "" when written is original with the tagging applied and reads back as position through
// the flight check's own EXIF reader; otherwise what differs (UTF-8).
std::string verifyTagged(std::string_view original, const Tagging& tagging, std::string_view written,
                         const GpsPosition& position);

}  // namespace morvane::geotag
