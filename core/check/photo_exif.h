#pragma once
// The times (and GPS tags) that a photo's EXIF holds, read from the JPEG's APP1 segment
// only: a photo is megabytes of image data behind a few kilobytes of tags.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/check/flight_report.h"

namespace morvane::check {

struct PhotoExif {
    std::optional<CameraTime> time;  // DateTimeOriginal plus SubSecTimeOriginal
    int subSecDigits = 0;            // digits of SubSecTimeOriginal used, 0 when none
    std::optional<Micros> zone;      // OffsetTimeOriginal ("+08:00"), when present
    std::optional<double> gpsLat, gpsLng, gpsAlt;  // degrees (south, west negative), metres
    std::optional<UtcTime> gpsTime;  // GPSDateStamp plus GPSTimeStamp, to the microsecond
    std::string problem;             // why time is missing, UTF-8; empty when it is there
};

// The tags of an APP1 payload (starting "Exif\0\0"), either byte order. Never throws; bad
// or missing values are left out.
PhotoExif exifOfSegment(const unsigned char* data, size_t size);

// The APP1 Exif payload of a JPEG file, read by seeking from marker to marker up to it:
// nullopt when the file is no JPEG or holds no Exif segment before its image data. Throws
// nothing; a file that cannot be read gives nullopt with *problem set.
std::optional<std::string> readExifSegment(const std::string& nativePath, std::string* problem);

// The same walk over any bytes: readAt(offset, out, n) gives up to n bytes at offset, fewer
// at the end.
using ReadAt = std::function<size_t(int64_t offset, unsigned char* out, size_t n)>;
std::optional<std::string> findExifSegment(const ReadAt& readAt, std::string* problem);

// Both of the above.
PhotoExif readPhotoExif(const std::string& nativePath);

// "YYYY:MM:DD HH:MM:SS" (dashes also taken in the date) as a clock reading; nullopt when the
// text is blank, malformed or out of range.
std::optional<CameraTime> parseExifDateTime(std::string_view text);

}  // namespace morvane::check
