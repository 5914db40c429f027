/*
 * Works out the window's language from locale variables or an option's value, and holds the one
 * shown in a process-wide atomic. Choosing and storing are separate: languageOfLocale and
 * languageNamed only return a value, and setShownLanguage must be called for shownLanguage to
 * change.
 */
#include "core/language.h"

#include <atomic>
#include <cstdlib>

namespace morvane {
namespace {

std::atomic<Language> gShown{Language::Chinese};

// The language a locale name or a LANGUAGE entry names, nullopt when it names none of ours.
std::optional<Language> languageOfName(std::string_view name) {
    // "en_US.UTF-8" is cut to "en"; without a separator, end is npos and substr keeps the whole
    // name.
    const std::size_t end = name.find_first_of("_.@");
    const std::string_view code = name.substr(0, end);
    if (code == "en") return Language::English;
    if (code == "zh") return Language::Chinese;
    return std::nullopt;
}

std::optional<std::string> fromEnvironment(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr) return std::nullopt;
    return std::string(value);
}

}  // namespace

Language languageOfLocale(const EnvironmentLookup& lookup) {
    const EnvironmentLookup& get = lookup ? lookup : EnvironmentLookup(fromEnvironment);
    std::optional<std::string> locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = get(name);
        // An empty value is passed over like an unset one, so with LC_ALL="" a set LANG can still
        // decide.
        if (locale && !locale->empty()) break;
        locale.reset();
    }
    // As gettext does: LANGUAGE counts unless the locale is the C one.
    const bool cLocale = locale && (*locale == "C" || *locale == "POSIX" || locale->rfind("C.", 0) == 0);
    if (const auto list = get("LANGUAGE"); list && !cLocale) {
        std::string_view rest = *list;
        while (!rest.empty()) {
            const std::size_t colon = rest.find(':');
            // Entries naming neither language are skipped: "fr:en" gives English, while "fr" alone
            // leaves the choice to the locale.
            if (const auto l = languageOfName(rest.substr(0, colon))) return *l;
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    if (!locale) return Language::Chinese;
    return languageOfName(*locale).value_or(Language::Chinese);
}

std::optional<Language> languageNamed(std::string_view name) {
    if (name == "zh") return Language::Chinese;
    if (name == "en") return Language::English;
    return std::nullopt;
}

Language shownLanguage() { return gShown.load(std::memory_order_relaxed); }
void setShownLanguage(Language language) { gShown.store(language, std::memory_order_relaxed); }

}  // namespace morvane
