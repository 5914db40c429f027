/*
 * Pairs a table of CAM declarations with a helper that turns one of them into a MessageFormat.
 */
#pragma once
// The CAM formats of five firmware eras as text logs declare them in FMT lines.
#include <string>
#include <vector>

#include "core/flightlog/message_format.h"

namespace morvane::testing {

struct CamEra {
    const char* name;
    const char* fmtLine;
};

// Each format letter types one column, and the length counts a 3-byte header: IHLLeccC takes 24
// bytes, hence 27.
inline const CamEra kCamEras[] = {
    {"before2015", "FMT, 13, 27, CAM, IHLLeccC, GPSTime,GPSWeek,Lat,Lng,Alt,Roll,Pitch,Yaw"},
    {"of2015", "FMT, 136, 41, CAM, QIHLLeeccC, TimeUS,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,Roll,Pitch,Yaw"},
    {"of2016", "FMT, 136, 43, CAM, QIHLLeeeccC, TimeUS,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,Roll,Pitch,Yaw"},
    {"severalCameras", "FMT, 136, 46, CAM, QBHIHLLeeeccC, TimeUS,I,Img,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,R,P,Y"},
    {"newest", "FMT, 136, 52, CAM, QBHIHLLeeefff, TimeUS,I,Img,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,R,P,Y"},
};

// The parse result is dereferenced unchecked, so fmtLine must be a declaration that parseFmtLine
// accepts.
inline MessageFormat camFormat(const char* fmtLine) { return *parseFmtLine(fmtLine); }

}  // namespace morvane::testing
