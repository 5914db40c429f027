/*
 * Adds a GPS IFD to an EXIF payload by appending, so that the offsets already in it stay right.
 * tiffOf and ifd0Of check the header and the first table before anything is built. The new IFD
 * goes at the end; then either the existing GPS pointer is turned to it, or a copy of IFD0 with a
 * pointer added follows and the header is turned to that copy. Either way four old bytes are
 * overwritten, and the result names them in changed for the later comparison.
 */
#include "core/geotag/tiff_append.h"

#include <algorithm>
#include <optional>

namespace morvane::geotag {
namespace {

constexpr size_t kExifHeader = 6;  // "Exif\0\0"
constexpr uint16_t kGpsPointer = 0x8825;

// Reads are checked against the end of the data and give nullopt beyond it.
struct Tiff {
    std::string_view t;  // from the byte order mark on: offsets count from here
    bool be = false;

    std::optional<uint32_t> u16(size_t at) const {
        if (at + 2 > t.size()) return std::nullopt;
        // Without the cast to unsigned char, bytes from 0x80 up could turn negative and spoil the
        // upper bits. 88 25 reads as 0x8825 in big-endian data and 0x2588 otherwise.
        const auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(t[at + i])); };
        return be ? b(0) << 8 | b(1) : b(1) << 8 | b(0);
    }
    std::optional<uint32_t> u32(size_t at) const {
        if (at + 4 > t.size()) return std::nullopt;
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<unsigned char>(t[at + (be ? 3 - i : i)])) << (8 * i);
        return v;
    }
};

// The cast to char keeps the low eight bits, so no mask is needed.
void put16(std::string& s, bool be, uint32_t v) {
    s += static_cast<char>(be ? v >> 8 : v);
    s += static_cast<char>(be ? v : v >> 8);
}
void put32(std::string& s, bool be, uint32_t v) {
    for (int i = 0; i < 4; ++i) s += static_cast<char>(v >> (8 * (be ? 3 - i : i)));
}
// Overwrites in place, so at + 4 must lie within s.
void set32(std::string& s, size_t at, bool be, uint32_t v) {
    for (int i = 0; i < 4; ++i) s[at + static_cast<size_t>(i)] = static_cast<char>(v >> (8 * (be ? 3 - i : i)));
}

// IFD0 as it stands: where it is and how many entries it has; nullopt when it does not fit.
struct Ifd0 {
    size_t at = 0;
    uint32_t count = 0;
    std::optional<size_t> gpsEntry;  // offset of the GPS pointer's entry
};

std::optional<Tiff> tiffOf(std::string_view payload) {
    // The length 6 is given because the literal holds zeros, where a plain string would end. The 8
    // bytes are the TIFF header: byte order, 42 and the offset of IFD0.
    if (payload.size() < kExifHeader + 8 || !payload.starts_with(std::string_view("Exif\0\0", 6))) return std::nullopt;
    Tiff t{payload.substr(kExifHeader)};
    if (t.t.starts_with("MM")) t.be = true;
    else if (!t.t.starts_with("II")) return std::nullopt;
    if (t.u16(2) != 42u) return std::nullopt;
    return t;
}

std::optional<Ifd0> ifd0Of(const Tiff& t) {
    const std::optional<uint32_t> at = t.u32(4);
    if (!at || *at < 8) return std::nullopt;
    const std::optional<uint32_t> count = t.u16(*at);
    // Room for the count, 12 bytes an entry and the 4-byte offset of the next IFD: ten entries at
    // 8 need 134 bytes. Once this holds, reads inside the table cannot fail, so later code
    // dereferences them without a test.
    if (!count || *at + 2 + 12 * static_cast<size_t>(*count) + 4 > t.t.size()) return std::nullopt;
    Ifd0 ifd{*at, *count, std::nullopt};
    for (uint32_t i = 0; i < *count; ++i) {
        const size_t e = *at + 2 + 12 * static_cast<size_t>(i);
        if (t.u16(e) == kGpsPointer) {
            // A pointer is one LONG (or IFD, type 13); anything else is not one to follow or reuse.
            const uint32_t type = *t.u16(e + 2);
            if ((type != kLong && type != 13) || t.u32(e + 4) != 1u) return std::nullopt;
            ifd.gpsEntry = e;
        }
    }
    return ifd;
}

// A pointer that leads outside the data, or to an IFD without entries, counts as no GPS;
// appendGpsIfd then reuses it even without replaceGps.
bool gpsIfdHasEntries(const Tiff& t, const Ifd0& ifd) {
    if (!ifd.gpsEntry) return false;
    const uint32_t at = *t.u32(*ifd.gpsEntry + 8);
    const std::optional<uint32_t> count = at >= 8 ? t.u16(at) : std::nullopt;
    return count && *count > 0;
}

// TIFF wants IFDs and values at even offsets.
void pad(std::string& tiff) {
    if (tiff.size() & 1) tiff += '\0';
}

// The IFD's table, then the values that do not fit in an entry, at the end of tiff.
void appendIfd(std::string& tiff, bool be, const std::vector<TiffEntry>& entries) {
    const size_t at = tiff.size();
    // Three entries at 200 make a table of 42 bytes, so the first long value lands at 242. The
    // caller pads tiff beforehand, which makes this even too.
    size_t valuesAt = at + 2 + 12 * entries.size() + 4;
    std::string table, values;
    put16(table, be, static_cast<uint32_t>(entries.size()));
    for (const TiffEntry& e : entries) {
        std::string v;
        if (e.type == kRational)
            for (const auto& [n, d] : e.rationals) put32(v, be, n), put32(v, be, d);
        else
            v = e.bytes;
        put16(table, be, e.tag);
        put16(table, be, e.type);
        put32(table, be, e.count());
        // A value of up to four bytes stands in the entry itself, from the left and filled with
        // zeros; a longer one leaves its offset there.
        if (v.size() <= 4) {
            table += v + std::string(4 - v.size(), '\0');
        } else {
            put32(table, be, static_cast<uint32_t>(valuesAt + values.size()));
            values += v;
            // Keeps the next value at an even offset; the entry's count does not include this
            // byte.
            if (values.size() & 1) values += '\0';
        }
    }
    // No further IFD follows this one.
    put32(table, be, 0);
    tiff += table;
    tiff += values;
}

}  // namespace

// A payload that cannot be read answers false as well; appendGpsIfd tells the two cases apart.
bool payloadHasGps(std::string_view payload) {
    const std::optional<Tiff> t = tiffOf(payload);
    if (!t) return false;
    const std::optional<Ifd0> ifd = ifd0Of(*t);
    return ifd && gpsIfdHasEntries(*t, *ifd);
}

AppendResult appendGpsIfd(std::string_view payload, std::vector<TiffEntry> entries, bool replaceGps) {
    AppendResult r;
    const std::optional<Tiff> t = tiffOf(payload);
    const std::optional<Ifd0> ifd = t ? ifd0Of(*t) : std::nullopt;
    if (!ifd) {
        r.refusal = AppendRefusal::Malformed;
        return r;
    }
    if (gpsIfdHasEntries(*t, *ifd) && !replaceGps) {
        r.refusal = AppendRefusal::HasGps;
        return r;
    }
    // TIFF wants an IFD's entries in ascending order of tag. entries is this function's own copy,
    // so the caller's order is kept.
    std::sort(entries.begin(), entries.end(), [](const TiffEntry& a, const TiffEntry& b) { return a.tag < b.tag; });

    const bool be = t->be;
    // t goes on viewing the old payload, so reads through it below are not affected by what is
    // added or changed here.
    std::string tiff(t->t);
    pad(tiff);
    const uint32_t gpsAt = static_cast<uint32_t>(tiff.size());
    appendIfd(tiff, be, entries);
    if (ifd->gpsEntry) {
        // The value field stands 8 bytes into an entry, after the tag, the type and the count. An
        // earlier GPS IFD keeps its bytes but is no longer pointed to.
        set32(tiff, *ifd->gpsEntry + 8, be, gpsAt);
        r.changed.emplace_back(kExifHeader + *ifd->gpsEntry + 8, 4);
    } else {
        // IFD0 again with the pointer among its entries in tag order; its values that do not
        // fit in an entry stay where they are (their offsets count from the header).
        pad(tiff);
        const uint32_t copyAt = static_cast<uint32_t>(tiff.size());
        put16(tiff, be, ifd->count + 1);
        std::string pointer;
        put16(pointer, be, kGpsPointer);
        put16(pointer, be, kLong);
        put32(pointer, be, 1);
        put32(pointer, be, gpsAt);
        bool placed = false;
        for (uint32_t i = 0; i < ifd->count; ++i) {
            const size_t e = ifd->at + 2 + 12 * static_cast<size_t>(i);
            // The pointer goes before the first higher tag. The entries are copied as bytes, since
            // the copy has the same byte order.
            if (!placed && *t->u16(e) > kGpsPointer) tiff += pointer, placed = true;
            tiff += t->t.substr(e, 12);
        }
        if (!placed) tiff += pointer;
        tiff += t->t.substr(ifd->at + 2 + 12 * static_cast<size_t>(ifd->count), 4);  // IFD1, the thumbnail's
        // Byte 4 of the header holds the offset of IFD0. The old table stays behind, unused, so
        // nothing after it moves.
        set32(tiff, 4, be, copyAt);
        r.changed.emplace_back(kExifHeader + 4, 4);
    }
    // The size is known only once everything is appended. A refusal carries neither a payload nor
    // changed ranges.
    if (kExifHeader + tiff.size() > kMaxSegmentPayload) {
        r.refusal = AppendRefusal::TooLarge;
        r.changed.clear();
        return r;
    }
    r.payload.reserve(kExifHeader + tiff.size());
    r.payload.assign(payload.substr(0, kExifHeader));
    r.payload += tiff;
    return r;
}

}  // namespace morvane::geotag
