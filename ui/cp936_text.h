#pragma once
// The one boundary between the program's code page 936 bytes and Qt's text, for every
// window. Decoding loses nothing: a byte that forms no character shows as a private-use
// character, which encodes back to that byte.
#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace morvane::ui {

QString fromCp936(std::string_view bytes);

// A character that the code page cannot hold becomes "?", as in a text the user typed.
std::string toCp936(const QString& text);

// The bytes, or nothing when a character would become "?": for a text that must match
// bytes exactly (the keyword), where "?" would silently match something else.
std::optional<std::string> toCp936Strict(const QString& text);

}  // namespace morvane::ui
