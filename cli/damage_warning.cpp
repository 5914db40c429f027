/*
 * Prints up to two warning lines for one log, each text turned from code page 936 into UTF-8
 * first.
 */
#include "cli/damage_warning.h"

#include "core/platform/codec.h"
#include "core/texts.h"

namespace morvane::cli {

void warnDamage(std::FILE* err, const std::string& nativeLogName, const LogDamage& d) {
    if (d.cutShort) std::fprintf(err, "morvane: %s: %s\n", nativeLogName.c_str(), cp936ToUtf8(texts::logCutShort(Language::Chinese)).c_str());
    // A log cut short is warned of even when any() is false.
    if (!d.any()) return;
    std::fprintf(err, "morvane: %s: %s\n", nativeLogName.c_str(),
                 cp936ToUtf8(texts::logDamage(d.places, d.bytes, d.undecodable, Language::Chinese)).c_str());
}

}  // namespace morvane::cli
