// The rules of the geotagging's options, beside the parser that applies them.
#include <string>

#include "cli/options.h"

namespace morvane::cli {

// Returns the message of the first broken rule, or nullopt. The order carries meaning: the undo is
// settled first, then the clash of the two targets, then runs without geotagging, so that the
// rules below can count on exactly one target being set.
std::optional<std::string> geotagOptionsError(const Options& o) {
    if (o.geotagUndo) {
        // The format is compared with its default, so a typed "--format pos" passes unnoticed; -q
        // is not tested because the undo allows it.
        if (o.geotagTo || o.geotagInPlace || o.surveyOption || o.check || o.pairByTime || o.format != "pos" || o.camera ||
            o.offset || o.altitude || o.withAngles || o.strict || o.overwriteGps || o.force || o.dryRun || o.output || o.convert ||
            o.height || o.crs || o.accuracy)
            return "'--geotag-undo' takes its FOLDER and no other option but '-q'";
        return std::nullopt;
    }
    if (o.geotagTo && o.geotagInPlace) return "'--geotag-to' and '--geotag-in-place' exclude each other";
    if (!o.geotagTo && !o.geotagInPlace) {
        if (o.overwriteGps || o.force || o.dryRun)
            return "'--overwrite-gps', '--force' and '--dry-run' go with '--geotag-to' or '--geotag-in-place' only";
        return std::nullopt;
    }
    // The messages below begin with the option that the user gave.
    const std::string option = o.geotagTo ? "'--geotag-to'" : "'--geotag-in-place'";
    if (o.geotagInPlace && o.force) return "'--force' goes with '--geotag-to' only";
    if (o.check || o.pairByTime || o.format != "pos" || o.withAngles)
        return option + " goes with neither '--check', '--pair-by-time', '--format' nor '--with-angles'";
    if (o.output) return option + " writes photos, not a result: it takes no '--output'";
    // extract and photos are on unless switched off, hence the negated tests beside the two lists.
    if (o.fields || o.columns || !o.extract || !o.photos)
        return option + " takes its values by column name: no '--fields', '--columns', '--no-extract' or '--no-photos'";
    // EXIF's positions are WGS 84 degrees, its GPSAltitude the height above sea level.
    if (o.height && *o.height == "ellipsoid")
        return option + " writes GPSAltitude, the height above sea level: '--height ellipsoid' does not go with it";
    if (o.crs) return option + " writes WGS 84 degrees, as EXIF's GPS tags hold them: it takes no '--crs'";
    // Tested ahead of the general rule, which would call relalt a bad name instead of explaining
    // why it does not fit.
    if (o.altitude && *o.altitude == "relalt")
        return "'--altitude relalt' is the height above home; GPS tags take the height above sea level (alt or gpsalt)";
    if (o.altitude && *o.altitude != "alt" && *o.altitude != "gpsalt") return "bad altitude '" + *o.altitude + "' (alt or gpsalt)";
    return std::nullopt;
}

}  // namespace morvane::cli
