// The rules of the flight check's options, beside the parser that applies them.
#include <string>

#include "cli/options.h"
#include "core/check/export_layouts.h"

namespace morvane::cli {

// Reads seconds as whole microseconds without floating point, so no digit is rounded. "-1.5" gives
// whole 1 and fraction 5 with one digit; five more tens make the fraction 500000, and the result
// is -1500000. The sign is taken off first and applied last, so that "-0.5" keeps it although its
// whole part is 0.
std::optional<int64_t> parseSecondsUs(std::string_view s) {
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) negative = s.front() == '-', s.remove_prefix(1);
    int64_t whole = 0, fraction = 0;
    int wholeDigits = 0, fractionDigits = 0;
    size_t i = 0;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++wholeDigits) {
        if (whole > 9'000'000'000'000) return std::nullopt;
        whole = whole * 10 + (s[i] - '0');
    }
    if (i < s.size() && s[i] == '.') {
        // Digits after the sixth are counted but dropped, so "0.1234567" gives 123456: cut off,
        // not rounded.
        for (++i; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i, ++fractionDigits)
            if (fractionDigits < 6) fraction = fraction * 10 + (s[i] - '0');
    }
    // Refuses trailing characters and input without a digit, such as "", "+" or "."; "5." and ".5"
    // both pass.
    if (i != s.size() || wholeDigits + fractionDigits == 0) return std::nullopt;
    for (int d = fractionDigits; d < 6; ++d) fraction *= 10;
    const int64_t us = whole * 1'000'000 + fraction;
    return negative ? -us : us;
}

// Returns the text of the first rule broken, or nullopt when the options agree. The order matters:
// later rules rely on what earlier ones have already refused or returned for.
std::optional<std::string> checkOptionsError(const Options& o) {
    if (const auto e = geotagOptionsError(o)) return e;
    if (o.positions && (o.geotagTo || o.geotagInPlace)) {
        if (!o.photoDir && o.log.empty()) return "'--positions' needs the photos: '--photos DIR' or a LOG in their folder";
        if (o.altitude || o.accuracy)
            return "'--altitude' and '--accuracy' do not go with '--positions': the events give the heights and the accuracies";
        if (o.camera && o.log.empty()) return "'--camera' goes with a LOG";
    }
    // Stands before the return for geotag runs, so that it holds for them too.
    if (o.minQuality && !o.positions) return "'--min-quality' goes with '--positions' only";
    // What follows concerns the report, the POS text and the exports; geotag runs have passed
    // their rules by here.
    if (o.geotagTo || o.geotagInPlace) return std::nullopt;
    // An unknown format counts as an export too, which is how the next test gets to refuse it.
    const bool exports = o.format != "pos";
    const bool pairing = o.pairByTime || exports;
    if (exports && !check::exportLayoutNamed(o.format))
        return "bad format '" + o.format + "' (" + check::layoutOptionList("pos") + ")";
    if (o.check && pairing) return "'--check' prints the report only; it goes with neither '--pair-by-time' nor '--format'";
    if ((o.altitude || o.withAngles) && !exports)
        return "'--altitude' and '--with-angles' go with '--format " + check::layoutOptionList({}, "|", "|") + "' only";
    // runCheck looks the altitude up again and uses the result without a test, so an unknown name
    // must stop here.
    if (o.altitude && !check::altitudeChoiceNamed(*o.altitude))
        return "bad altitude '" + *o.altitude + "' (" + check::altitudeOptionList() + ")";
    if ((o.height || o.crs || o.accuracy) && !exports && !o.geotagTo && !o.geotagInPlace)
        return "'--height', '--crs' and '--accuracy' go with '--format " + check::layoutOptionList({}, "|", "|") +
               "', '--geotag-to' or '--geotag-in-place' only";
    if (o.height && o.altitude == "relalt")
        return "'--height' does not go with '--altitude relalt': RelAlt is relative to home, neither above sea level nor "
               "the ellipsoid";
    if (o.positions) {
        // isCheckRun takes --positions alone as a check run, but without one of these options
        // there is nothing to print.
        if (!o.check && !pairing) return "'--positions' goes with '--check', '--pair-by-time' or '--format'";
        if (!o.photoDir && o.log.empty()) return "'--positions' needs the photos: '--photos DIR' or a LOG in their folder";
        if (o.withAngles || o.altitude || o.accuracy)
            return "'--with-angles', '--altitude' and '--accuracy' do not go with '--positions': the events give the heights "
                   "and the accuracies, and no angles";
        if (o.camera && o.log.empty()) return "'--camera' goes with a LOG";
    }
    if ((o.camera || o.offset) && !o.check && !pairing)
        return "'--camera' and '--offset' go with '--check', '--pair-by-time' or '--format'";
    if (pairing && (!o.extract || !o.photos)) return "'--no-extract' and '--no-photos' do not go with pairing by time";
    if (exports && (o.fields || o.columns)) return "'--fields' goes with the POS text only; the exports take their values by name";
    return std::nullopt;
}

}  // namespace morvane::cli
