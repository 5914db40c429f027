#include "core/platform/codec.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

namespace morvane {
namespace {

constexpr char16_t kByteBase = 0xF700;  // private-use home of the bytes that are no character
constexpr uint16_t kNone = 0xFFFF;       // "no such character" in both tables

constexpr unsigned kFirstTrail = 0x40;
constexpr unsigned kLastTrail = 0xFE;
constexpr size_t kTrails = kLastTrail - kFirstTrail + 1;

// Whether a unit that a pair decodes to can stand for it: not half of a surrogate pair, not
// one of the private-use characters that stand for bytes that are no character.
bool takes(uint16_t u) { return !(u >= 0xD800 && u <= 0xDFFF) && !(u >= kByteBase && u <= kByteBase + 0xFF); }

size_t convert(iconv_t cd, const char* in, size_t inSize, char* out, size_t outSize, size_t* consumed) {
    char* ip = const_cast<char*>(in);
    char* op = out;
    size_t il = inSize, ol = outSize;
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    iconv(cd, &ip, &il, &op, &ol);
    *consumed = inSize - il;
    return outSize - ol;
}

// The UTF-16LE unit at p.
uint16_t unitAt(const char* p) {
    return static_cast<uint16_t>(static_cast<unsigned char>(p[0]) | static_cast<unsigned char>(p[1]) << 8);
}

// What a byte or a pair alone decodes to, where it converts to one unit that converts back
// to the same bytes; else kNone.
uint16_t roundTrip(iconv_t toU, iconv_t fromU, const char* in, size_t len) {
    char out[8], back[8];
    size_t used = 0;
    if (convert(toU, in, len, out, sizeof out, &used) != 2 || used != len) return kNone;
    const uint16_t u = unitAt(out);
    if (!takes(u)) return kNone;
    if (convert(fromU, out, 2, back, sizeof back, &used) != len || used != 2) return kNone;
    for (size_t i = 0; i < len; ++i)
        if (back[i] != in[i]) return kNone;
    return u;
}

// units[t] := what the pair (lead, kFirstTrail + t) decodes to where it makes the round trip,
// else kNone: as roundTrip gives it, pair by pair. The pairs are converted in runs, one
// call each way: a run up to the first pair that is no character decodes to one unit a pair
// exactly when it gives as many units as it has pairs (a pair gives one at least); its units
// encode back to their own pairs as far as they give its bytes (a lead byte from 0x81 on is
// never a character alone, so each unit's bytes are its pair). A run that does not decode so
// is taken pair by pair.
void pairsOfLead(iconv_t toU, iconv_t fromU, unsigned lead, std::array<uint16_t, kTrails>& units) {
    std::array<char, 2 * kTrails> pairs;
    for (size_t t = 0; t < kTrails; ++t) {
        pairs[2 * t] = static_cast<char>(lead);
        pairs[2 * t + 1] = static_cast<char>(kFirstTrail + t);
    }
    const auto onePair = [&](size_t t) { units[t] = roundTrip(toU, fromU, &pairs[2 * t], 2); };
    std::array<char, 8 * kTrails> decoded;
    std::array<char, 2 * kTrails> kept;  // the units that may stand for their pairs
    std::array<size_t, kTrails> keptAt;   // and which pair each is of
    std::array<char, 8 * kTrails> encoded;
    for (size_t t = 0; t < kTrails;) {
        size_t consumed = 0;
        const size_t got = convert(toU, &pairs[2 * t], 2 * (kTrails - t), decoded.data(), decoded.size(), &consumed);
        const size_t run = consumed / 2;
        if (consumed % 2 != 0 || got != 2 * run) {
            for (size_t i = 0; i < std::max<size_t>(run, 1); ++i) onePair(t + i);
            t += std::max<size_t>(run, 1);
            continue;
        }
        size_t n = 0;
        for (size_t i = 0; i < run; ++i) {
            const uint16_t u = unitAt(&decoded[2 * i]);
            units[t + i] = kNone;
            if (!takes(u)) continue;
            kept[2 * n] = decoded[2 * i];
            kept[2 * n + 1] = decoded[2 * i + 1];
            keptAt[n++] = t + i;
        }
        // Where the bytes stop matching, the unit there is taken on its own and the rest again
        // in one call: the units before it gave their own pairs.
        for (size_t i = 0; i < n;) {
            size_t used = 0;
            const size_t back = convert(fromU, &kept[2 * i], 2 * (n - i), encoded.data(), encoded.size(), &used);
            size_t k = 0;
            while (i + k < n && 2 * k + 1 < back && encoded[2 * k] == pairs[2 * keptAt[i + k]] &&
                   encoded[2 * k + 1] == pairs[2 * keptAt[i + k] + 1])
                ++k;
            for (size_t j = 0; j < k; ++j) units[keptAt[i + j]] = unitAt(&kept[2 * (i + j)]);
            i += k;
            if (i < n) onePair(keptAt[i++]);
        }
        t += run;
        // The pair that stopped the run, if any, on its own.
        if (t < kTrails) onePair(t++);
    }
}

// The code page as two lookup tables, built once from the C library's converter. A pair
// is taken only when it converts to one character and that character converts back to
// the same pair, so that the tables are each other's inverse.
struct Tables {
    std::array<uint16_t, 256> single{};    // byte -> UTF-16 unit, kNone if not a character
    std::array<uint16_t, 65536> pair{};    // lead << 8 | trail -> UTF-16 unit
    std::array<uint16_t, 65536> encode{};  // UTF-16 unit -> byte or pair (kNone: none)

    Tables() {
        single.fill(kNone);
        pair.fill(kNone);
        encode.fill(kNone);
        for (unsigned b = 0; b < 0x80; ++b) {
            single[b] = static_cast<uint16_t>(b);
            encode[b] = static_cast<uint16_t>(b);
        }
        iconv_t toU = iconv_open("UTF-16LE", "CP936");
        iconv_t fromU = iconv_open("CP936", "UTF-16LE");
        if (toU == reinterpret_cast<iconv_t>(-1) || fromU == reinterpret_cast<iconv_t>(-1)) return;
        for (unsigned b = 0x80; b < 0x100; ++b) {
            const char in[1] = {static_cast<char>(b)};
            const uint16_t u = roundTrip(toU, fromU, in, 1);
            if (u != kNone && encode[u] == kNone) {
                single[b] = u;
                encode[u] = static_cast<uint16_t>(b);
            }
        }
        // The pairs of one lead byte are converted in one call each way where they can be:
        // a call per pair cost every command ~4 ms before its first Chinese text.
        for (unsigned lead = 0x81; lead <= 0xFE; ++lead) {
            std::array<uint16_t, kTrails> units;
            pairsOfLead(toU, fromU, lead, units);
            for (unsigned trail = kFirstTrail; trail <= kLastTrail; ++trail) {
                const uint16_t u = units[trail - kFirstTrail];
                if (u != kNone && encode[u] == kNone) {
                    pair[lead << 8 | trail] = u;
                    encode[u] = static_cast<uint16_t>(lead << 8 | trail);
                }
            }
        }
        iconv_close(toU);
        iconv_close(fromU);
    }
};

// Built when a byte or character beyond ASCII first needs them (ASCII is itself in both
// directions): a command on ASCII paths and lines never pays for them.
const Tables& tables() {
    static const auto t = std::make_unique<Tables>();
    return *t;
}

// Calls emit(unit) for each UTF-16 unit that the bytes decode to.
template <class Emit>
void decode(std::string_view bytes, Emit emit) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const size_t n = bytes.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            emit(static_cast<char16_t>(b));
            ++i;
            continue;
        }
        if (isLeadByte(b) && i + 1 < n) {
            const uint16_t u = tables().pair[b << 8 | p[i + 1]];
            if (u != kNone) {
                emit(static_cast<char16_t>(u));
                i += 2;
                continue;
            }
        }
        const uint16_t u = tables().single[b];
        emit(u != kNone ? static_cast<char16_t>(u) : static_cast<char16_t>(kByteBase + b));
        ++i;
    }
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

void encodeUnit(std::string& out, char32_t c, bool& lossy) {
    if (c < 0x80) {
        out += static_cast<char>(c);
        return;
    }
    if (c >= kByteBase && c <= kByteBase + 0xFF) {
        out += static_cast<char>(c - kByteBase);
        return;
    }
    const uint16_t code = c < 0x10000 ? tables().encode[c] : kNone;
    if (code == kNone) {
        out += '?';
        lossy = true;
    } else if (code < 0x100) {
        out += static_cast<char>(code);
    } else {
        out += static_cast<char>(code >> 8);
        out += static_cast<char>(code & 0xFF);
    }
}

}  // namespace

std::string cp936ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 2);
    decode(bytes, [&](char16_t u) { appendUtf8(out, u); });
    return out;
}

std::u16string cp936ToUtf16(std::string_view bytes) {
    // Each byte gives at most one unit, so the text area's whole text is decoded into one
    // buffer of that size without a check per unit.
    std::u16string out(bytes.size(), u'\0');
    char16_t* w = out.data();
    decode(bytes, [&](char16_t u) { *w++ = u; });
    out.resize(static_cast<size_t>(w - out.data()));
    return out;
}

std::string utf8ToCp936(std::string_view utf8, bool* lossy) {
    std::string out;
    out.reserve(utf8.size());
    bool lost = false;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8.data());
    const size_t n = utf8.size();
    for (size_t i = 0; i < n;) {
        const unsigned char b = p[i];
        int len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        char32_t c = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
        bool ok = len > 0 && i + static_cast<size_t>(len) <= n;
        for (int k = 1; ok && k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) ok = false;
            else c = c << 6 | (p[i + k] & 0x3F);
        }
        static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (c < kMin[len] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))) ok = false;
        if (!ok) {
            out += '?';
            lost = true;
            ++i;
            continue;
        }
        encodeUnit(out, c, lost);
        i += static_cast<size_t>(len);
    }
    if (lossy) *lossy = lost;
    return out;
}

std::string utf16ToCp936(std::u16string_view text, bool* lossy) {
    std::string out;
    out.reserve(text.size() * 2);
    bool lost = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        encodeUnit(out, c, lost);
    }
    if (lossy) *lossy = lost;
    return out;
}

bool lastCharIsDoubleByte(std::string_view s) {
    bool doubleByte = false;
    for (size_t i = 0; i < s.size();) {
        doubleByte = isLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size();
        i += doubleByte ? 2 : 1;
    }
    return doubleByte;
}

}  // namespace morvane
