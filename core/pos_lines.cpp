#include "core/pos_lines.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvane {
namespace {

struct Masks {
    uint64_t commas = 0;
    uint64_t ends = 0;  // CR, LF, NUL
};

inline Masks masksOf(const char* q, size_t n) {
    Masks m;
#if defined(__SSE2__)
    if (n == 64) {
        const __m128i comma = _mm_set1_epi8(',');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i zero = _mm_setzero_si128();
        for (int i = 0; i < 4; ++i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16 * i));
            const __m128i e = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, cr), _mm_cmpeq_epi8(v, lf)),
                                           _mm_cmpeq_epi8(v, zero));
            m.commas |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, comma))))
                        << (16 * i);
            m.ends |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(e))) << (16 * i);
        }
        return m;
    }
#endif
    for (size_t i = 0; i < n; ++i) {
        const char c = q[i];
        if (c == ',') m.commas |= uint64_t{1} << i;
        else if (c == '\r' || c == '\n' || c == '\0') m.ends |= uint64_t{1} << i;
    }
    return m;
}

// Moves the field [s, s + len) to out, out at or before s. limit bounds what may be written
// past the field and its comma; short fields go in one 16-byte move when that much fits.
inline char* putField(char* out, const char* s, size_t len, const char* limit, const char* readEnd) {
    if (len <= 16 && out + 17 <= limit && s + 16 <= readEnd) {
        char chunk[16];
        std::memcpy(chunk, s, 16);
        std::memcpy(out, chunk, 16);
    } else {
        std::memmove(out, s, len);
    }
    out[len] = ',';
    return out + len + 1;
}

}  // namespace

PosLinesStep extractPosLines(const char* p, const char* const end, uint32_t mask, char* out, int64_t maxLines,
                             bool inPlace) {
    mask &= ~uint32_t{1};  // field 0 is never output
    const int last = mask == 0 ? -1 : 31 - __builtin_clz(mask);
    // Out of place the caller's room ends 2 × (end − p) + 18 bytes after out.
    const char* const outLimit = inPlace ? nullptr : out + 2 * static_cast<size_t>(end - p) + 18;
    int64_t lines = 0;
    const char* lineStart = p;
    const char* s = p;  // start of the current field
    int field = 0;

    for (const char* q = p; q < end; q += 64) {
        const size_t n = static_cast<size_t>(end - q) < 64 ? static_cast<size_t>(end - q) : 64;
        const Masks m = masksOf(q, n);
        uint64_t events = m.commas | m.ends;
        if (s > q) events &= s - q >= 64 ? 0 : ~uint64_t{0} << (s - q);
        while (events != 0) {
            const int at = __builtin_ctzll(events);
            events &= events - 1;
            const char* const pos = q + at;
            if (pos < s) continue;  // the LF of a CR LF already taken
            const bool wanted = field <= last && (mask >> field & 1) != 0 && pos != s;
            // In place nothing at or after pos is written for the field: its comma has come
            // off the text.
            if ((m.commas >> at & 1) != 0) {
                if (wanted) out = putField(out, s, static_cast<size_t>(pos - s), inPlace ? pos : outLimit, end);
                ++field;
                s = pos + 1;
                continue;
            }
            const char c = *pos;
            const char* next = pos + 1;
            if (c == '\r' && next < end && *next == '\n') ++next;
            // The last field brings a comma that the text does not hold: out of place only.
            if (wanted) out = putField(out, s, static_cast<size_t>(pos - s), inPlace ? pos : outLimit, end);
            ++lines;
            const bool ended = c == '\0' || next == end;
            if (inPlace && out + 2 > next) return {next, out, lines, ended, true};
            out[0] = '\r';
            out[1] = '\n';
            out += 2;
            if (ended || lines == maxLines) return {next, out, lines, ended, false};
            lineStart = s = next;
            field = 0;
        }
    }
    // Bytes after the last line end form one more line. Its fields fit where it stands, as
    // every line's do; only its CR LF may not.
    if (lineStart < end) {
        if (field <= last && (mask >> field & 1) != 0 && end != s)
            out = putField(out, s, static_cast<size_t>(end - s), inPlace ? end : outLimit, end);
        ++lines;
        if (inPlace && out + 2 > end) return {end, out, lines, true, true};
        out[0] = '\r';
        out[1] = '\n';
        out += 2;
    }
    return {end, out, lines, true, false};
}

}  // namespace morvane
