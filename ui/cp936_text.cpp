/*
 * Converts between code page 936 bytes and QString by way of UTF-16, leaving the mapping itself to
 * the core codec.
 */
#include "ui/cp936_text.h"

#include "core/platform/codec.h"

namespace morvane::ui {
namespace {

// The view borrows the QString's own buffer, so it must not outlive text or a change to it.
std::u16string_view unitsOf(const QString& text) {
    return {reinterpret_cast<const char16_t*>(text.utf16()), static_cast<size_t>(text.size())};
}

}  // namespace

QString fromCp936(std::string_view bytes) {
    const std::u16string u = cp936ToUtf16(bytes);
    return QString::fromUtf16(u.data(), static_cast<qsizetype>(u.size()));
}

std::string toCp936(const QString& text) { return utf16ToCp936(unitsOf(text)); }

std::optional<std::string> toCp936Strict(const QString& text) {
    bool lossy = false;
    std::string bytes = utf16ToCp936(unitsOf(text), &lossy);
    if (lossy) return std::nullopt;
    return bytes;
}

}  // namespace morvane::ui
