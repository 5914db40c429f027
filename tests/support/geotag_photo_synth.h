#pragma once
// Photos for the geotagging's tests, beside the flight check's generator: the shapes that a
// writer of EXIF gets wrong. A maker note whose inner offsets point into the segment (a Canon
// one, which exiftool reads, with a checksum of what it points at), a thumbnail in IFD1, an
// IFD0 with or without a GPS pointer, existing GPS tags, a segment near its 64 KB limit,
// both byte orders. Header only.
#include <cstdint>
#include <numeric>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/check_flight_synth.h"

namespace morvane::synth {

struct PhotoShape {
    bool bigEndian = false;
    bool makerNote = true;
    bool thumbnail = true;
    enum class Gps { None, EmptyPointer, Tags } gps = Gps::None;
    size_t padding = 0;  // bytes of an unknown Exif tag, to bring the segment near its limit
    std::string dateTime = "2024:02:06 07:33:20";
    std::string subSec = "37";
    bool jfif = true;    // a JFIF APP0 before the EXIF segment
    size_t fileSize = 0; // filler after EOI up to this size
};

inline const std::string kMakerImageType = "MORVANE TEST IMAGE";
inline const std::string kMakerOwner = "Morvane Test Owner";

// The bytes that the maker note's entries point at, summed: what a reader that takes the
// maker note's offsets as fixed must find again after the segment was rewritten.
inline uint32_t makerChecksum() {
    const std::string both = kMakerImageType + kMakerOwner;
    return std::accumulate(both.begin(), both.end(), 0u, [](uint32_t a, char c) { return a * 31 + static_cast<unsigned char>(c); });
}

namespace detail {

// Where ifdBytes puts the value of tag (an entry whose value does not fit in it).
inline uint32_t valueOffset(std::vector<Entry> entries, uint32_t start, uint16_t tag) {
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.tag < b.tag; });
    uint32_t at = start + static_cast<uint32_t>(2 + 12 * entries.size() + 4);
    for (const Entry& e : entries) {
        if (e.value.size() <= 4) continue;
        if (e.tag == tag) return at;
        at += static_cast<uint32_t>(e.value.size() + (e.value.size() & 1));
    }
    return 0;
}

inline std::string canonMakerNote(const Tiff& t, uint32_t at) {
    // An IFD of its own, its string values at offsets from the TIFF header, as Canon writes it.
    return ifdBytes(t, {ascii(0x0006, kMakerImageType), ascii(0x0009, kMakerOwner)}, at);
}

}  // namespace detail

inline std::string shapedPayload(const PhotoShape& s) {
    using namespace detail;
    const Tiff t{s.bigEndian};
    std::vector<Entry> ifd0{ascii(0x010F, "Canon"), ascii(0x0110, "Canon EOS Morvane"), {0x0112, 3, 1, t.u16(1)},
                            {0x8769, 4, 1, t.u32(0)}};
    if (s.gps != PhotoShape::Gps::None) ifd0.push_back({0x8825, 4, 1, t.u32(0)});
    std::vector<Entry> exif{ascii(0x9003, s.dateTime), ascii(0x9291, s.subSec)};
    const size_t makerSize = s.makerNote ? ifdSize({ascii(0x0006, kMakerImageType), ascii(0x0009, kMakerOwner)}) : 0;
    if (s.makerNote) exif.push_back({0x927C, 7, static_cast<uint32_t>(makerSize), std::string(makerSize, '\0')});
    if (s.padding) exif.push_back({0xA4FF, 7, static_cast<uint32_t>(s.padding), std::string(s.padding, 'x')});
    std::vector<Entry> gps;
    if (s.gps == PhotoShape::Gps::Tags) {
        gps.push_back({0x0000, 1, 4, std::string("\2\3\0\0", 4)});
        gps.push_back(ascii(0x0001, "N"));
        gps.push_back({0x0002, 5, 3, dms(t, 10.5)});
        gps.push_back(ascii(0x0003, "E"));
        gps.push_back({0x0004, 5, 3, dms(t, 20.25)});
    }
    const uint32_t exifAt = static_cast<uint32_t>(8 + ifdSize(ifd0));
    if (s.makerNote) {
        const uint32_t makerAt = valueOffset(exif, exifAt, 0x927C);
        for (Entry& e : exif)
            if (e.tag == 0x927C) e.value = canonMakerNote(t, makerAt);
    }
    const uint32_t gpsAt = exifAt + static_cast<uint32_t>(ifdSize(exif));
    const uint32_t ifd1At = gpsAt + (s.gps != PhotoShape::Gps::None ? static_cast<uint32_t>(ifdSize(gps)) : 0);
    for (Entry& e : ifd0) {
        if (e.tag == 0x8769) e.value = t.u32(exifAt);
        if (e.tag == 0x8825) e.value = t.u32(gpsAt);
    }
    std::string ifd0Bytes = ifdBytes(t, ifd0, 8);
    if (s.thumbnail) ifd0Bytes.replace(2 + 12 * ifd0.size(), 4, t.u32(ifd1At));
    std::string tiff = std::string(s.bigEndian ? "MM" : "II") + t.u16(42) + t.u32(8) + ifd0Bytes + ifdBytes(t, exif, exifAt);
    if (s.gps != PhotoShape::Gps::None) tiff += ifdBytes(t, gps, gpsAt);
    if (s.thumbnail) {
        const std::string thumb = "\xFF\xD8" + tinyJpegBody();
        const std::vector<Entry> ifd1{{0x0103, 3, 1, t.u16(6)}, {0x0201, 4, 1, t.u32(0)}, {0x0202, 4, 1, t.u32(static_cast<uint32_t>(thumb.size()))}};
        const uint32_t thumbAt = ifd1At + static_cast<uint32_t>(ifdSize(ifd1));
        std::vector<Entry> placed = ifd1;
        placed[1].value = t.u32(thumbAt);
        tiff += ifdBytes(t, placed, ifd1At) + thumb;
    }
    return std::string("Exif\0\0", 6) + tiff;
}

inline std::string shapedJpeg(const PhotoShape& s) {
    std::string f = "\xFF\xD8";
    if (s.jfif) f += std::string("\xFF\xE0\x00\x10JFIF\0\x01\x01\x00\x00\x01\x00\x01\x00\x00", 18);
    const std::string payload = shapedPayload(s);
    const size_t len = payload.size() + 2;
    f += "\xFF\xE1";
    f += static_cast<char>(len >> 8);
    f += static_cast<char>(len & 0xFF);
    f += payload;
    f += std::string("\xFF\xFE\x00\x0D" "after exif\0", 15);  // a comment between the segment and the image
    f += tinyJpegBody();
    if (f.size() < s.fileSize) f.resize(s.fileSize, '\0');
    return f;
}

// The maker note found through IFD0 -> Exif IFD -> 0x927C and its entries followed at their
// own offsets: their checksum, or nullopt when any step does not read.
inline std::optional<uint32_t> makerNoteChecksum(std::string_view payload) {
    if (payload.size() < 14) return std::nullopt;
    const std::string_view t = payload.substr(6);
    const bool be = t[0] == 'M';
    const auto u = [&](size_t at, int n) -> std::optional<uint32_t> {
        if (at + static_cast<size_t>(n) > t.size()) return std::nullopt;
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(t[at + static_cast<size_t>(be ? n - 1 - i : i)])) << (8 * i);
        return v;
    };
    const auto find = [&](uint32_t ifd, uint16_t tag) -> std::optional<uint32_t> {
        const auto n = u(ifd, 2);
        for (uint32_t i = 0; n && i < *n; ++i)
            if (u(ifd + 2 + 12 * i, 2) == tag) return u(ifd + 2 + 12 * i + 8, 4);
        return std::nullopt;
    };
    const auto ifd0 = u(4, 4);
    const auto exif = ifd0 ? find(*ifd0, 0x8769) : std::nullopt;
    const auto maker = exif ? find(*exif, 0x927C) : std::nullopt;
    if (!maker) return std::nullopt;
    std::string both;
    for (uint16_t tag : {uint16_t{0x0006}, uint16_t{0x0009}}) {
        const auto at = find(*maker, tag);
        if (!at || *at >= t.size()) return std::nullopt;
        both += std::string(t.substr(*at, t.find('\0', *at) - *at));
    }
    return std::accumulate(both.begin(), both.end(), 0u, [](uint32_t a, char c) { return a * 31 + static_cast<unsigned char>(c); });
}

}  // namespace morvane::synth
