/*
 * Writes a binary message as its line of text: the name, then each field after a comma and a
 * space, then CR LF. appendMessageText walks the compiled fields and putField picks the writer for
 * each kind. The put helpers share one convention: they write at p without checking for room and
 * return the position after their last character. The room is guaranteed by kLongestLine alone, so
 * a new kind with longer text must raise kLongestField.
 */
#include "core/flightlog/message_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace morvane {
namespace {

// No field's text is longer than an array's (32 values of up to 6 characters, the spaces
// and the brackets); a format holds at most 16 fields.
constexpr size_t kLongestField = 2 + 32 * 7;
// The name, 16 fields with their separators, and CR LF: 4 + 16 * 228 + 2 = 3654 bytes.
constexpr size_t kLongestLine = 4 + 16 * (2 + kLongestField) + 2;

template <class T>
T load(const unsigned char* p) {
    T v;
    // A field may start at any address within the message, so it is copied out rather than read
    // through a cast pointer.
    std::memcpy(&v, p, sizeof v);  // the log is little-endian, as every target here
    return v;
}

template <class T>
char* putInteger(char* p, T v) {
    // The longest 64-bit integer takes 20 characters, so 24 suffice and the error code needs no
    // look.
    return std::to_chars(p, p + 24, v).ptr;
}

char* putString(char* p, std::string_view s) {
    std::memcpy(p, s.data(), s.size());
    return p + s.size();
}

template <class F>
char* putShortest(char* p, F v) {
    // to_chars would spell these "nan" and "inf", so they are written by hand.
    if (std::isnan(v)) return putString(p, "NaN");
    if (std::isinf(v)) return putString(p, v < 0 ? "-Infinity" : "Infinity");
    // The fewest characters that read back to the same value of type F: a float 0.1 gives "0.1",
    // where widening it to double first would give "0.10000000149011612". Large round values may
    // take an exponent, as 100000 gives "1e+05".
    return std::to_chars(p, p + 48, v).ptr;
}

// The digits of 0 <= frac < 10^digits, zero-padded to width digits.
char* putPadded(char* p, uint64_t frac, int digits) {
    for (int i = digits - 1; i >= 0; --i) {
        p[i] = static_cast<char>('0' + frac % 10);
        frac /= 10;
    }
    return p + digits;
}

char* putHundredths(char* p, int64_t value) {
    // The sign is split off first, since -5 / 100 is 0 and would lose it: -5 gives "-0.05".
    // Negating as unsigned also holds for the lowest int64_t.
    const uint64_t mag = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (value < 0) *p++ = '-';
    p = putInteger(p, mag / 100);
    *p++ = '.';
    return putPadded(p, mag % 100, 2);
}

char* putDegrees(char* p, int32_t value) {
    // Widened so that the lowest int32_t can be negated.
    const int64_t v = value;
    const uint64_t mag = static_cast<uint64_t>(v < 0 ? -v : v);
    if (v < 0) *p++ = '-';
    p = putInteger(p, mag / 10000000);
    uint64_t frac = mag % 10000000;
    // Whole degrees get no point, and the loop below would never end on zero.
    if (frac == 0) return p;
    int digits = 7;
    // Each trailing zero dropped also narrows the width, which keeps the leading ones: -500 has
    // frac 500, becomes 5 in 5 digits and gives "-0.00005".
    while (frac % 10 == 0) {
        frac /= 10;
        --digits;
    }
    *p++ = '.';
    return putPadded(p, frac, digits);
}

char* putText(char* p, const unsigned char* raw, size_t width) {
    const auto* s = reinterpret_cast<const char*>(raw);
    // A text that fills its field has no NUL, so the search is bounded by width.
    const void* nul = std::memchr(s, 0, width);
    const size_t n = nul ? static_cast<size_t>(static_cast<const char*>(nul) - s) : width;
    // A line end inside the text would split the message into two lines.
    for (size_t i = 0; i < n; ++i) p[i] = (s[i] == '\r' || s[i] == '\n') ? ' ' : s[i];
    return p + n;
}

char* putField(char* p, const unsigned char* msg, CompiledField field) {
    // Offsets count from the start of the message, and msg must hold every field in full; nothing
    // here checks its length.
    const unsigned char* f = msg + field.offset;
    switch (field.kind) {
    case FieldKind::Int8: return putInteger(p, static_cast<int>(load<int8_t>(f)));
    case FieldKind::UInt8: return putInteger(p, static_cast<unsigned>(*f));
    case FieldKind::Int16: return putInteger(p, load<int16_t>(f));
    case FieldKind::UInt16: return putInteger(p, load<uint16_t>(f));
    case FieldKind::Int32: return putInteger(p, load<int32_t>(f));
    case FieldKind::UInt32: return putInteger(p, load<uint32_t>(f));
    case FieldKind::Int64: return putInteger(p, load<int64_t>(f));
    case FieldKind::UInt64: return putInteger(p, load<uint64_t>(f));
    case FieldKind::Hundredths16: return putHundredths(p, load<int16_t>(f));
    case FieldKind::UHundredths16: return putHundredths(p, load<uint16_t>(f));
    case FieldKind::Hundredths32: return putHundredths(p, load<int32_t>(f));
    case FieldKind::UHundredths32: return putHundredths(p, load<uint32_t>(f));
    case FieldKind::Degrees: return putDegrees(p, load<int32_t>(f));
    case FieldKind::Float32: return putShortest(p, load<float>(f));
    case FieldKind::Float64: return putShortest(p, load<double>(f));
    case FieldKind::Float16: return putShortest(p, halfToFloat(load<uint16_t>(f)));
    case FieldKind::Text4: return putText(p, f, 4);
    case FieldKind::Text16: return putText(p, f, 16);
    case FieldKind::Text64: return putText(p, f, 64);
    case FieldKind::Int16Array32:
        *p++ = '[';
        // Spaces between the values, not commas, keep the array one field when the line is split
        // at commas.
        for (int i = 0; i < 32; ++i) {
            if (i > 0) *p++ = ' ';
            p = putInteger(p, load<int16_t>(f + 2 * i));
        }
        *p++ = ']';
        return p;
    }
    return p;
}

}  // namespace

void appendText(std::string& out, std::string_view raw) {
    char buf[64];
    // Text beyond 64 bytes is cut off.
    const size_t width = std::min(raw.size(), sizeof buf);
    out.append(buf, putText(buf, reinterpret_cast<const unsigned char*>(raw.data()), width));
}

float halfToFloat(uint16_t bits) {
    const bool negative = (bits & 0x8000) != 0;
    const int exponent = (bits >> 10) & 0x1F;
    const int mantissa = bits & 0x3FF;
    float v;
    // Exponent 0 has no implied leading bit, so the mantissa counts in steps of 2^-24; the last
    // branch adds that bit as 0x400. 0xC100 has exponent 16 and mantissa 256: 1280 * 2^-9 = 2.5,
    // negated to -2.5.
    if (exponent == 0) v = std::ldexp(static_cast<float>(mantissa), -24);
    else if (exponent == 31) v = mantissa ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
    else v = std::ldexp(static_cast<float>(mantissa | 0x400), exponent - 25);
    return negative ? -v : v;
}

void appendMessageText(std::string& out, const CompiledFormat& format, const unsigned char* msg) {
    // The line is written into a buffer of the longest line's size and appended in one piece.
    char line[kLongestLine];
    // The cut to 4 characters keeps the name within its share of kLongestLine.
    char* p = putString(line, std::string_view(format.name).substr(0, 4));
    for (const CompiledField& f : format.fields) {
        *p++ = ',';
        *p++ = ' ';
        p = putField(p, msg, f);
    }
    *p++ = '\r';
    *p++ = '\n';
    out.append(line, p);
}

}  // namespace morvane
