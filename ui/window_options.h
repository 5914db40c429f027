#pragma once
// P_Morvane's command line: no argument, or "--lang zh|en" ("--lang=en"), which chooses the
// window's language over the locale's.
#include <optional>
#include <string>
#include <variant>

#include "core/language.h"

namespace morvane::ui {

struct WindowOptions {
    std::optional<Language> language;  // nullopt: as the locale asks (languageOfLocale)
};

// A usage error: what was wrong, for standard error.
struct WindowUsageError {
    std::string message;
};

std::variant<WindowOptions, WindowUsageError> parseWindowOptions(int argc, char* const* argv);

// "Usage: P_Morvane [--lang zh|en]" and what the option does.
const char* windowUsageText();

// The exit status of a usage error.
inline constexpr int kWindowUsageError = 2;

}  // namespace morvane::ui
