#pragma once
// The one trimming rule of names and fields: spaces and tabs around a text are no part of it.
#include <string_view>

namespace morvane {

constexpr std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

}  // namespace morvane
