/*
 * Builds a photo's new EXIF segment in memory, and later judges the file written from it. tagPhoto
 * finds the old segment, has appendGpsIfd extend its payload and wraps the result as a JPEG
 * segment; the Tagging it returns is also what verifyTagged measures the written file against.
 * tagPhoto can work from the head of a photo alone, but verifyTagged needs the whole original.
 * Neither touches a file.
 */
#include "core/geotag/tagged_photo.h"

#include <cmath>

#include "core/check/photo_exif.h"

namespace morvane::geotag {
namespace {

// A view into file, without a copy, so it lasts no longer than the file's bytes. The head must
// have an EXIF segment.
std::string_view payloadOf(std::string_view file, const JpegHead& head) {
    return file.substr(head.payloadAt(), head.exifEnd - head.payloadAt());
}

check::PhotoExif exifOf(std::string_view payload) {
    return check::exifOfSegment(reinterpret_cast<const unsigned char*>(payload.data()), payload.size());
}

}  // namespace

std::optional<Tagging> tagPhoto(std::string_view file, const std::vector<TiffEntry>& gps, bool overwriteGps,
                                std::string* skipped) {
    const auto skip = [&](std::string why) -> std::optional<Tagging> {
        if (skipped) *skipped = std::move(why);
        return std::nullopt;
    };
    std::string problem;
    const std::optional<JpegHead> head = scanJpegHead(file, &problem);
    if (!head) return skip(problem);
    if (!head->hasExif()) return skip("no EXIF segment");
    AppendResult r = appendGpsIfd(payloadOf(file, *head), gps, overwriteGps);
    switch (r.refusal) {
    case AppendRefusal::Malformed: return skip("its EXIF segment cannot be read");
    case AppendRefusal::HasGps: return skip("it already has GPS tags");
    case AppendRefusal::TooLarge: return skip("its EXIF segment would exceed 64 KB");
    case AppendRefusal::None: break;
    }
    Tagging t;
    t.oldAt = head->exifAt;
    t.oldEnd = head->exifEnd;
    t.changed = std::move(r.changed);
    // The length field counts its own two bytes but not the marker: a payload of 1000 bytes gives
    // 1002, written as 03 EA, in a segment of 1004. The TooLarge refusal above keeps it within two
    // bytes.
    const size_t length = r.payload.size() + 2;
    t.segment.reserve(length + 2);
    t.segment += "\xFF\xE1";
    // High byte first, as JPEG wants, whatever the byte order inside the payload.
    t.segment += static_cast<char>(length >> 8);
    t.segment += static_cast<char>(length & 0xFF);
    t.segment += r.payload;
    return t;
}

std::string verifyTagged(std::string_view original, const Tagging& t, std::string_view written, const GpsPosition& p) {
    // This goes first because the cuts below rely on it. With 5000 bytes, an old segment at [100,
    // 400) and a new one of 460, the file must have 5160; its tail of 4600 then starts at 560.
    if (written.size() != t.newSize(original.size())) return "the written file has the wrong size";
    const size_t tail = original.size() - t.oldEnd;
    if (written.substr(0, t.oldAt) != original.substr(0, t.oldAt) ||
        written.substr(written.size() - tail) != original.substr(t.oldEnd))
        return "the bytes outside the EXIF segment differ";
    std::string problem;
    const std::optional<JpegHead> head = scanJpegHead(written, &problem);
    if (!head) return "the written file is no JPEG: " + problem;
    if (head->exifAt != t.oldAt || head->exifEnd != t.oldAt + t.segment.size()) return "the EXIF segment is not where it was written";
    // The old payload's bytes all stand where they stood, but for the pointer that changed.
    const std::string_view oldPayload = original.substr(t.oldAt + 4, t.oldEnd - t.oldAt - 4);
    const std::string_view newPayload = payloadOf(written, *head);
    size_t from = 0;
    // Compares the stretches between the changed ranges, which must therefore be in ascending
    // order. For the range (10, 4), bytes [0, 10) are compared here and those from 14 to the old
    // payload's end after the loop; what was appended beyond that is judged by the values read
    // below.
    for (const auto& [at, n] : t.changed) {
        if (newPayload.substr(from, at - from) != oldPayload.substr(from, at - from)) return "the old EXIF data moved";
        from = at + n;
    }
    if (newPayload.substr(from, oldPayload.size() - from) != oldPayload.substr(from)) return "the old EXIF data moved";

    const check::PhotoExif before = exifOf(oldPayload), after = exifOf(newPayload);
    // IFD0 may now be read from its copy, so the time must still be found through it.
    if (before.time != after.time || before.subSecDigits != after.subSecDigits) return "the photo's own time reads differently";
    // A value that is absent, or a text that does not parse, counts as a difference.
    const auto near = [](std::optional<double> got, const std::string& text, double tolerance) {
        const std::optional<Decimal> want = parseDecimal(text);
        return got && want && std::abs(*got - want->value()) <= tolerance;
    };
    if (!near(after.gpsLat, p.lat, 1e-9)) return "the latitude reads back differently";
    if (!near(after.gpsLng, p.lng, 1e-9)) return "the longitude reads back differently";
    if (!near(after.gpsAlt, p.alt, 1e-6)) return "the altitude reads back differently";
    if (!after.gpsTime || std::abs((*after.gpsTime - p.utc).count()) > 1) return "the GPS time reads back differently";
    return "";
}

}  // namespace morvane::geotag
