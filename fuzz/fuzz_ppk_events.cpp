// A PPK event file's reader on any bytes: it reads or refuses with a Failure, and what it
// reads holds latitudes and longitudes in range, a known quality, times on the calendar and
// deviations of no sign; the track test and the quality order take whatever it read.
#include <cmath>
#include <string_view>

#include "core/check/ppk_check.h"
#include "core/check/ppk_event_file.h"
#include "core/failures.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace morvane::check;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    PpkEventFile file;
    try {
        file = parsePpkEvents(bytes);
    } catch (const morvane::Failure& f) {
        if (f.message().empty()) __builtin_trap();
        return 0;
    }
    if (file.events.empty()) __builtin_trap();
    for (const PpkEvent& e : file.events) {
        if (!(std::abs(e.latDeg) <= 90) || !(std::abs(e.lngDeg) <= 180) || !std::isfinite(e.height)) __builtin_trap();
        if (qualityRank(e.quality) < 0 || qualityRank(e.quality) > 5) __builtin_trap();
        if (e.sdn < 0 || e.sde < 0 || e.sdu < 0 || !std::isfinite(horizontalSigma(e))) __builtin_trap();
        if (e.lat.empty() || e.lng.empty() || e.alt.empty() || e.fileLine < 1) __builtin_trap();
    }
    (void)trackRefusal(file.events, size % 7);
    return 0;
}
