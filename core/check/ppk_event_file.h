#pragma once
// The event positions of a PPK solution: the .pos layout of RTKLIB and of the receivers'
// studio tools, one line per camera event (the receiver marks each hot-shoe pulse), read as
// plain values. Times become UTC in integer microseconds whatever the file's time system.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/check/flight_report.h"
#include "core/check/height_datum.h"

namespace morvane::check {

// The solution's Q column.
enum class SolutionQuality { Fix = 1, Float = 2, Sbas = 3, Dgps = 4, Single = 5, Ppp = 6 };

// Best first: fix, float, PPP, SBAS, DGPS, single (0 .. 5).
int qualityRank(SolutionQuality q);
// "fix", "float", "SBAS", "DGPS", "single", "PPP".
std::string_view qualityName(SolutionQuality q);

struct PpkEvent {
    int64_t fileLine = 0;  // 1-based line in the event file
    UtcTime utc{};
    std::string time;      // the file's own time text ("2021/03/04 10:11:12.345", "2148 381072.345")
    double latDeg = 0, lngDeg = 0, height = 0;  // WGS 84 degrees; metres in the file's datum
    std::string lat, lng, alt;  // as decimal texts: the file's own where it gives degrees
    SolutionQuality quality = SolutionQuality::Single;
    int satellites = 0;
    // Standard deviations north, east, up (metres, one sigma); hasDeviations false when the
    // file has no sdn, sde, sdu columns.
    double sdn = 0, sde = 0, sdu = 0;
    bool hasDeviations = false;
};

struct PpkEventFile {
    std::vector<PpkEvent> events;  // in file order
    std::string timeSystem;        // "GPST", "UTC" or "JST", as the header names the time column
    HeightDatum heights = HeightDatum::Ellipsoid;  // ellipsoidal, or geodetic (above the geoid: Msl)
    bool heightsStated = false;    // the header said which; else RTKLIB's default, ellipsoidal
    bool dms = false;              // latitude and longitude as degrees, minutes, seconds
    char separator = ' ';          // ' ' or ','
};

// The file's bytes; throws the Failure that says why a file cannot be taken: positions in
// ECEF or as ENU baselines, the Tokyo datum, no column header, a line that cannot be read.
PpkEventFile parsePpkEvents(std::string_view bytes);

// Reads the file by its native path (the EInOutError of a file that cannot be read).
PpkEventFile readPpkEventFile(const std::string& nativePath);

// The horizontal one-sigma accuracy of an event: the root mean square of sdn and sde (what
// the packages take for a per-axis accuracy), and the vertical: sdu.
double horizontalSigma(const PpkEvent& e);

// A per-epoch track instead of the camera's events: many more epochs than photos at one
// fixed rate. Empty when the events look like events, else the message of the refusal.
std::string trackRefusal(const std::vector<PpkEvent>& events, size_t photos);

}  // namespace morvane::check
