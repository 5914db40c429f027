#include "core/flightlog/message_text.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>

namespace morvane {
namespace {

template <class T>
T load(const unsigned char* p) {
    T v;
    std::memcpy(&v, p, sizeof v);  // the log is little-endian, as every target here
    return v;
}

template <class T>
void appendInteger(std::string& out, T v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

template <class F>
void appendShortest(std::string& out, F v) {
    if (std::isnan(v)) {
        out.append("NaN");
        return;
    }
    if (std::isinf(v)) {
        out.append(v < 0 ? "-Infinity" : "Infinity");
        return;
    }
    char buf[48];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    out.append(buf, r.ptr);
}

// The digits of 0 <= frac < 10^digits, zero-padded to width digits.
void appendPadded(std::string& out, uint64_t frac, int digits) {
    char buf[8];
    for (int i = digits - 1; i >= 0; --i) {
        buf[i] = static_cast<char>('0' + frac % 10);
        frac /= 10;
    }
    out.append(buf, static_cast<size_t>(digits));
}

}  // namespace

void appendText(std::string& out, std::string_view raw) {
    const size_t n = raw.find('\0');
    if (n != std::string_view::npos) raw = raw.substr(0, n);
    const size_t from = out.size();
    out.append(raw);
    for (size_t i = from; i < out.size(); ++i)
        if (out[i] == '\r' || out[i] == '\n') out[i] = ' ';
}

void appendHundredths(std::string& out, int64_t value) {
    const uint64_t mag = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    if (value < 0) out.push_back('-');
    appendInteger(out, mag / 100);
    out.push_back('.');
    appendPadded(out, mag % 100, 2);
}

void appendDegrees(std::string& out, int32_t value) {
    const int64_t v = value;
    const uint64_t mag = static_cast<uint64_t>(v < 0 ? -v : v);
    if (v < 0) out.push_back('-');
    appendInteger(out, mag / 10000000);
    uint64_t frac = mag % 10000000;
    if (frac == 0) return;
    int digits = 7;
    while (frac % 10 == 0) {
        frac /= 10;
        --digits;
    }
    out.push_back('.');
    appendPadded(out, frac, digits);
}

void appendFloat(std::string& out, float value) { appendShortest(out, value); }
void appendDouble(std::string& out, double value) { appendShortest(out, value); }

float halfToFloat(uint16_t bits) {
    const bool negative = (bits & 0x8000) != 0;
    const int exponent = (bits >> 10) & 0x1F;
    const int mantissa = bits & 0x3FF;
    float v;
    if (exponent == 0) v = std::ldexp(static_cast<float>(mantissa), -24);
    else if (exponent == 31) v = mantissa ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
    else v = std::ldexp(static_cast<float>(mantissa | 0x400), exponent - 25);
    return negative ? -v : v;
}

void appendFieldText(std::string& out, const unsigned char* msg, CompiledField field) {
    const unsigned char* p = msg + field.offset;
    switch (field.kind) {
    case FieldKind::Int8: appendInteger(out, static_cast<int>(load<int8_t>(p))); break;
    case FieldKind::UInt8: appendInteger(out, static_cast<unsigned>(*p)); break;
    case FieldKind::Int16: appendInteger(out, load<int16_t>(p)); break;
    case FieldKind::UInt16: appendInteger(out, load<uint16_t>(p)); break;
    case FieldKind::Int32: appendInteger(out, load<int32_t>(p)); break;
    case FieldKind::UInt32: appendInteger(out, load<uint32_t>(p)); break;
    case FieldKind::Int64: appendInteger(out, load<int64_t>(p)); break;
    case FieldKind::UInt64: appendInteger(out, load<uint64_t>(p)); break;
    case FieldKind::Hundredths16: appendHundredths(out, load<int16_t>(p)); break;
    case FieldKind::UHundredths16: appendHundredths(out, load<uint16_t>(p)); break;
    case FieldKind::Hundredths32: appendHundredths(out, load<int32_t>(p)); break;
    case FieldKind::UHundredths32: appendHundredths(out, load<uint32_t>(p)); break;
    case FieldKind::Degrees: appendDegrees(out, load<int32_t>(p)); break;
    case FieldKind::Float32: appendFloat(out, load<float>(p)); break;
    case FieldKind::Float64: appendDouble(out, load<double>(p)); break;
    case FieldKind::Float16: appendFloat(out, halfToFloat(load<uint16_t>(p))); break;
    case FieldKind::Text4: appendText(out, {reinterpret_cast<const char*>(p), 4}); break;
    case FieldKind::Text16: appendText(out, {reinterpret_cast<const char*>(p), 16}); break;
    case FieldKind::Text64: appendText(out, {reinterpret_cast<const char*>(p), 64}); break;
    case FieldKind::Int16Array32:
        out.push_back('[');
        for (int i = 0; i < 32; ++i) {
            if (i > 0) out.push_back(' ');
            appendInteger(out, load<int16_t>(p + 2 * i));
        }
        out.push_back(']');
        break;
    }
}

void appendMessageText(std::string& out, const CompiledFormat& format, const unsigned char* msg) {
    out.append(format.name);
    for (const CompiledField& f : format.fields) {
        out.append(", ", 2);
        appendFieldText(out, msg, f);
    }
    out.append("\r\n", 2);
}

}  // namespace morvane
