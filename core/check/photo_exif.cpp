/*
 * Reads the capture time and GPS data of a JPEG photo. readPhotoExif has readExifSegment open the
 * file and findExifSegment walk its markers to the Exif payload; exifOfSegment then has libexif
 * parse that payload and copies the values out. A missing segment or capture time is reported as
 * text in problem, while a GPS value that cannot be read is just not set.
 */
#include "core/check/photo_exif.h"

#include <fcntl.h>
#include <libexif/exif-data.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace morvane::check {
namespace {

using namespace std::chrono;

// Lets unique_ptr drop the reference that exif_data_new gave, on every return. The contents and
// entries belong to the ExifData, so their pointers must not outlive it.
struct ExifDataFree {
    void operator()(ExifData* d) const { exif_data_unref(d); }
};

struct Fd {
    int fd;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// Reads up to n bytes at offset; fewer at the end of the file.
size_t readAt(int fd, int64_t offset, unsigned char* out, size_t n) {
    // pread may deliver less than was asked for, so it is called until n bytes are there. An error
    // other than EINTR ends the loop as the end of the file does: the caller sees a short count.
    size_t done = 0;
    while (done < n) {
        const ssize_t r = ::pread(fd, out + done, n - done, static_cast<off_t>(offset + static_cast<int64_t>(done)));
        if (r < 0 && errno == EINTR) continue;
        if (r <= 0) break;
        done += static_cast<size_t>(r);
    }
    return done;
}

// The text of an ASCII (or UNDEFINED) entry up to its first NUL, spaces trimmed.
std::optional<std::string> textOf(ExifContent* ifd, ExifTag tag) {
    if (!ifd) return std::nullopt;
    ExifEntry* e = exif_content_get_entry(ifd, tag);
    if (!e || !e->data || (e->format != EXIF_FORMAT_ASCII && e->format != EXIF_FORMAT_UNDEFINED)) return std::nullopt;
    std::string_view s(reinterpret_cast<const char*>(e->data), e->size);
    // Without a NUL, find gives npos and the whole entry is kept.
    s = s.substr(0, s.find('\0'));
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // An entry of nothing but spaces gives an empty text, not nullopt; nullopt means no usable
    // entry.
    return std::string(s);
}

bool allDigits(std::string_view s) {
    for (const char c : s)
        if (c < '0' || c > '9') return false;
    return !s.empty();
}

// Checks nothing itself: callers pass text that allDigits accepted, at most six digits long, which
// cannot overflow an int.
int number(std::string_view s) {
    int v = 0;
    for (const char c : s) v = v * 10 + (c - '0');
    return v;
}

std::optional<Micros> parseZone(std::string_view s) {
    // "+hh:mm" or "-hh:mm"
    if (s.size() != 6 || (s[0] != '+' && s[0] != '-') || s[3] != ':' || !allDigits(s.substr(1, 2)) ||
        !allDigits(s.substr(4, 2)))
        return std::nullopt;
    const int h = number(s.substr(1, 2)), m = number(s.substr(4, 2));
    if (h > 14 || m > 59) return std::nullopt;
    const Micros z = hours{h} + minutes{m};
    // The sign covers the minutes too: "-03:30" is minus 210 minutes.
    return s[0] == '-' ? -z : z;
}

// Degrees from three RATIONALs (degrees, minutes, seconds), or the first of them only.
std::optional<double> rationals(ExifContent* ifd, ExifTag tag, ExifByteOrder order, unsigned count) {
    ExifEntry* e = exif_content_get_entry(ifd, tag);
    // exif_get_rational reads 8 bytes without knowing where the entry ends, so the size is checked
    // first.
    if (!e || !e->data || e->format != EXIF_FORMAT_RATIONAL || e->components < count || e->size < 8 * count)
        return std::nullopt;
    double v = 0, scale = 1;
    for (unsigned i = 0; i < count; ++i) {
        const ExifRational r = exif_get_rational(e->data + 8 * i, order);
        if (r.denominator == 0) return std::nullopt;
        // The divisor goes 1, 60, 3600: 47, 30 and 36 give 47 + 0.5 + 0.01 = 47.51. With a count
        // of 1, as for the altitude, the value is the plain quotient.
        v += static_cast<double>(r.numerator) / r.denominator / scale;
        scale *= 60;
    }
    return v;
}

void readGps(ExifContent* gps, ExifByteOrder order, PhotoExif& out) {
    if (!gps) return;
    const auto ref = [&](ExifTag tag) { return textOf(gps, tag).value_or(""); };
    if (auto lat = rationals(gps, static_cast<ExifTag>(EXIF_TAG_GPS_LATITUDE), order, 3)) {
        const std::string r = ref(static_cast<ExifTag>(EXIF_TAG_GPS_LATITUDE_REF));
        // Without a valid letter the hemisphere is unknown and the latitude is dropped. 33.5 with
        // S becomes -33.5.
        if (r == "N" || r == "S") out.gpsLat = r == "S" ? -*lat : *lat;
    }
    if (auto lng = rationals(gps, static_cast<ExifTag>(EXIF_TAG_GPS_LONGITUDE), order, 3)) {
        const std::string r = ref(static_cast<ExifTag>(EXIF_TAG_GPS_LONGITUDE_REF));
        if (r == "E" || r == "W") out.gpsLng = r == "W" ? -*lng : *lng;
    }
    if (auto alt = rationals(gps, static_cast<ExifTag>(EXIF_TAG_GPS_ALTITUDE), order, 1)) {
        ExifEntry* e = exif_content_get_entry(gps, static_cast<ExifTag>(EXIF_TAG_GPS_ALTITUDE_REF));
        // The reference is a single byte, where 1 means below sea level; a missing one counts as
        // above.
        const bool below = e && e->data && e->size >= 1 && e->data[0] == 1;
        out.gpsAlt = below ? -*alt : *alt;
    }
    // The geotagging's read-back compares the trigger's UTC with what was written.
    const std::optional<CameraTime> date = parseExifDateTime(ref(static_cast<ExifTag>(EXIF_TAG_GPS_DATE_STAMP)) + " 00:00:00");
    ExifEntry* t = exif_content_get_entry(gps, static_cast<ExifTag>(EXIF_TAG_GPS_TIME_STAMP));
    if (date && t && t->data && t->format == EXIF_FORMAT_RATIONAL && t->components == 3 && t->size >= 24) {
        double us = 0;
        bool ok = true;
        for (unsigned i = 0; i < 3; ++i) {
            const ExifRational r = exif_get_rational(t->data + 8 * i, order);
            // Hours, minutes and seconds are summed in microseconds: 10, 11 and 12.345 give
            // 36,000,000,000 + 660,000,000 + 12,345,000 = 36,672,345,000.
            if (r.denominator == 0) ok = false;
            else us += static_cast<double>(r.numerator) / r.denominator * (i == 0 ? 3.6e9 : i == 1 ? 6e7 : 1e6);
        }
        // The limit is one second more than a day, so that a time within 23:59:60 passes; it lands
        // in the first second of the next day.
        if (ok && us < 86'401e6) out.gpsTime = *date + Micros{std::llround(us)};
    }
}

}  // namespace

std::optional<CameraTime> parseExifDateTime(std::string_view s) {
    // 0123456789012345678
    // YYYY:MM:DD HH:MM:SS
    if (s.size() < 19) return std::nullopt;
    const auto sep = [&](size_t i, std::string_view allowed) { return allowed.find(s[i]) != std::string_view::npos; };
    // Dashes in the date and a T before the time are accepted as well. Text after the 19th
    // character is ignored.
    if (!sep(4, ":-") || !sep(7, ":-") || !sep(10, " T") || !sep(13, ":") || !sep(16, ":")) return std::nullopt;
    for (size_t i : {0u, 5u, 8u, 11u, 14u, 17u})
        if (!allDigits(s.substr(i, i == 0 ? 4 : 2))) return std::nullopt;
    const year_month_day ymd{year{number(s.substr(0, 4))}, month{static_cast<unsigned>(number(s.substr(5, 2)))},
                             day{static_cast<unsigned>(number(s.substr(8, 2)))}};
    const int h = number(s.substr(11, 2)), m = number(s.substr(14, 2)), sec = number(s.substr(17, 2));
    // ok() refuses dates such as 2021:02:30 or 0000:00:00. A second of 60 is let through and rolls
    // over into the next minute.
    if (!ymd.ok() || h > 23 || m > 59 || sec > 60) return std::nullopt;
    return CameraTime{sys_days{ymd}} + hours{h} + minutes{m} + seconds{sec};
}

PhotoExif exifOfSegment(const unsigned char* data, size_t size) {
    PhotoExif out;
    // exif_data_load_data takes a payload that starts "Exif\0\0"; anything else it would
    // search for JPEG markers, which is not what was handed in.
    if (size < 6 || std::memcmp(data, "Exif\0\0", 6) != 0) {
        out.problem = "no EXIF segment";
        return out;
    }
    std::unique_ptr<ExifData, ExifDataFree> ed(exif_data_new());
    if (!ed) {
        out.problem = "out of memory";
        return out;
    }
    // Keep tags that libexif does not know, and change nothing to fit the standard: the
    // camera's own values are what is checked.
    exif_data_unset_option(ed.get(), EXIF_DATA_OPTION_IGNORE_UNKNOWN_TAGS);
    exif_data_unset_option(ed.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    // libexif takes an unsigned length, so the size is capped before the cast. A segment from
    // findExifSegment has at most 65,533 bytes and stays below the cap.
    exif_data_load_data(ed.get(), data, static_cast<unsigned>(size > 0xfffffu ? 0xfffffu : size));
    ExifContent* exifIfd = ed->ifd[EXIF_IFD_EXIF];
    ExifContent* ifd0 = ed->ifd[EXIF_IFD_0];

    std::optional<std::string> when = textOf(exifIfd, EXIF_TAG_DATE_TIME_ORIGINAL);
    // IFD 0 is the fallback when the Exif IFD has no usable entry.
    if (!when) when = textOf(ifd0, EXIF_TAG_DATE_TIME_ORIGINAL);
    if (!when) {
        out.problem = "no DateTimeOriginal";
    } else if (!(out.time = parseExifDateTime(*when))) {
        out.problem = "unreadable DateTimeOriginal \"" + *when + "\"";
    } else {
        std::optional<std::string> sub = textOf(exifIfd, EXIF_TAG_SUB_SEC_TIME_ORIGINAL);
        if (sub && allDigits(*sub)) {
            // The digits are a decimal fraction, so their number sets the scale: "5" becomes
            // 500,000 microseconds and "045" becomes 45,000. Digits past the sixth are cut:
            // "1234567" gives 123,456.
            const size_t digits = sub->size() < 6 ? sub->size() : 6;
            int64_t us = number(sub->substr(0, digits));
            for (size_t i = digits; i < 6; ++i) us *= 10;
            *out.time += Micros{us};
            out.subSecDigits = static_cast<int>(digits);
        }
        // The zone is stored beside the time and not applied to it: out.time stays as the camera's
        // clock showed it.
        if (std::optional<std::string> zone = textOf(exifIfd, EXIF_TAG_OFFSET_TIME_ORIGINAL)) out.zone = parseZone(*zone);
    }
    // Done even when the capture time is missing. The RATIONALs are stored in the segment's own
    // byte order, so it is passed along.
    readGps(ed->ifd[EXIF_IFD_GPS], exif_data_get_byte_order(ed.get()), out);
    return out;
}

namespace {

// The segment walk reads a few bytes at a time (two per fill byte): served from one block
// read ahead, so that a file of fill bytes costs one read per block, not one per byte.
class BlockedReader {
public:
    explicit BlockedReader(const ReadAt& readAt) : readAt_(readAt), block_(kBlock) {}
    size_t operator()(int64_t offset, unsigned char* out, size_t n) {
        // Larger requests go straight to the source; what remains always fits into one block.
        if (n > kBlock / 2) return readAt_(offset, out, n);
        // Refills from the requested offset unless the block holds the whole range. With bytes 0
        // to 65,535 loaded, two bytes at 65,535 cause a new read.
        if (offset < start_ || offset + static_cast<int64_t>(n) > start_ + static_cast<int64_t>(size_)) {
            start_ = offset;
            size_ = readAt_(offset, block_.data(), kBlock);
        }
        const size_t from = static_cast<size_t>(offset - start_);
        // Near the end of the file the block is short, and so is the count returned, which the
        // walk takes as the end.
        const size_t got = from < size_ ? std::min(n, size_ - from) : 0;
        std::memcpy(out, block_.data() + from, got);
        return got;
    }

private:
    static constexpr size_t kBlock = 64 << 10;
    // Only a reference, so the function passed in must outlive this object.
    const ReadAt& readAt_;
    std::vector<unsigned char> block_;
    int64_t start_ = 0;
    size_t size_ = 0;
};

}  // namespace

std::optional<std::string> findExifSegment(const ReadAt& rawReadAt, std::string* problem) {
    BlockedReader readAt(rawReadAt);
    unsigned char head[4];
    if (readAt(0, head, 2) != 2 || head[0] != 0xFF || head[1] != 0xD8) {
        if (problem) *problem = "not a JPEG file";
        return std::nullopt;
    }
    int64_t at = 2;
    // Each round moves at least one byte forward or leaves the loop, so the walk ends at the
    // latest with a short read.
    for (;;) {
        if (readAt(at, head, 2) != 2 || head[0] != 0xFF) break;
        const unsigned char marker = head[1];
        if (marker == 0xFF) {  // fill byte before a marker
            ++at;
            continue;
        }
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xDA || marker == 0xD9) break;  // image data or its end: no Exif before it
        if (readAt(at + 2, head + 2, 2) != 2) break;
        // Big-endian, counting its own two bytes but not the marker. For a marker at 2 with length
        // 16, the payload is the 14 bytes from 6 on and the next marker is at 20.
        const size_t length = static_cast<size_t>(head[2] << 8 | head[3]);
        if (length < 2) break;
        // 8 is the two length bytes plus the six of the Exif identifier.
        if (marker == 0xE1 && length >= 8) {
            std::string payload(length - 2, '\0');
            // Cut to what the file really holds, so a truncated segment is still returned if its
            // identifier is there.
            payload.resize(readAt(at + 4, reinterpret_cast<unsigned char*>(payload.data()), payload.size()));
            // Other data such as XMP uses the same marker, so without the identifier the walk goes
            // on.
            if (payload.starts_with(std::string_view("Exif\0\0", 6))) return payload;
        }
        at += 2 + static_cast<int64_t>(length);
    }
    if (problem) *problem = "no EXIF segment";
    return std::nullopt;
}

std::optional<std::string> readExifSegment(const std::string& nativePath, std::string* problem) {
    const Fd file{::open(nativePath.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) {
        if (problem) *problem = std::string("cannot open: ") + std::strerror(errno);
        return std::nullopt;
    }
    // The payload comes back as a copy, so the file can be closed on return.
    return findExifSegment([&](int64_t offset, unsigned char* out, size_t n) { return readAt(file.fd, offset, out, n); },
                           problem);
}

PhotoExif readPhotoExif(const std::string& nativePath) {
    std::string problem;
    const std::optional<std::string> segment = readExifSegment(nativePath, &problem);
    if (!segment) {
        PhotoExif none;
        none.problem = problem;
        return none;
    }
    return exifOfSegment(reinterpret_cast<const unsigned char*>(segment->data()), segment->size());
}

}  // namespace morvane::check
