#pragma once
// The language of the window's texts: Chinese (the source language and the default) or
// English, chosen as the desktop chooses it. The command line and the saved files never
// change with it.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace morvane {

enum class Language { Chinese, English };

// The language that the locale variables ask for, read in the usual order: LANGUAGE (a
// colon-separated list: its first entry that names a language we have), then the first set
// of LC_ALL, LC_MESSAGES, LANG. English for "en", "en_US.UTF-8", ...; Chinese for a Chinese
// locale, C, POSIX, any other language or none. `variable` returns a variable's value, or
// nullopt when it is unset (the process's environment by default).
using EnvironmentLookup = std::function<std::optional<std::string>(const char* name)>;
Language languageOfLocale(const EnvironmentLookup& variable = {});

// The value of `--lang` ("zh" or "en"), nullopt for any other.
std::optional<Language> languageNamed(std::string_view name);

// The language the window shows, set once at start; Chinese until then (the command line
// never sets it).
Language shownLanguage();
void setShownLanguage(Language language);

}  // namespace morvane
