// "提取POS": each working line reduced to its selected fields, each followed by ",".
//
// One pass over the whole working text: the commas and the line ends of 64 bytes at a time
// found with the vector unit, each line's selected fields written out as the line is read.
// Lines follow the split rule of the working text (a line runs to the next CR, LF or NUL;
// one CR and then one LF are skipped; a NUL ends the text).
//
// The result is written into the text itself: no second buffer to fault in, and the text's
// pages are in the cache already. A line's selected fields, each with its comma, never take
// more room than the line without its field 0, so they always fit where the line stands;
// only a CR LF in place of a one-byte line end (or of none) can outgrow it, by two bytes at
// most, and after the first dropped field 0 the result trails the unread text by more than
// that. Where a CR LF would still overwrite unread text, the rest is copied out and the
// extraction goes on out of place.
#include <cstdint>
#include <cstring>
#include <string>

#include "core/survey/extraction.h"

#include "core/survey/commands.h"
#include "core/texts.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace morvane {
namespace {

// Bit n set when flag n (1 to 20) selects field n; field 0 is never output.
uint32_t selectedFieldMask(const FieldFlags& flags) {
    uint32_t mask = 0;
    for (int n = 1; n <= FieldFlags::kCount; ++n)
        if (flags.selects(n)) mask |= uint32_t{1} << n;
    return mask;
}

// The room that the result of `unread` bytes may take out of place: a one-byte line end
// becomes CR LF and a last field gains a comma, so at most twice the text, and a few bytes
// more so that the 16-byte moves of short fields fit at its end.
constexpr size_t roomOutOfPlace(size_t unread) { return 2 * unread + 18; }

// Lines to do before the next progress line, which follows lines 0, 10000, 20000, ...
int64_t linesToProgress(int64_t done) {
    return (done + kProgressEvery - 1) / kProgressEvery * kProgressEvery + 1 - done;
}

struct LinesStep {
    const char* stop;    // where the next line starts (or the text's end)
    char* out;           // just after the last byte written
    int64_t lines;       // lines done, each followed by CR LF in the output
    bool ended;          // the text is done: its end or a NUL was reached
    bool breakPending;   // in place only: the last line's CR LF would overwrite unread text,
                         // so it is not written (but the line is counted)
};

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

// Reduces the lines of [p, end) to the fields selected in mask, each field followed by "," and
// each line by CR LF; stops after maxLines lines (at least 1). In place, out lies at or
// before p within the same text; otherwise out has roomOutOfPlace(end - p) bytes.
LinesStep extractLines(const char* p, const char* const end, uint32_t mask, char* out, int64_t maxLines,
                       bool inPlace) {
    mask &= ~uint32_t{1};  // field 0 is never output
    const int last = mask == 0 ? -1 : 31 - __builtin_clz(mask);
    const char* const outLimit = inPlace ? nullptr : out + roomOutOfPlace(static_cast<size_t>(end - p));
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

}  // namespace

std::string extractFields(std::string_view text, const FieldFlags& flags) {
    std::string out(roomOutOfPlace(text.size()), '\0');
    const LinesStep step = extractLines(text.data(), text.data() + text.size(), selectedFieldMask(flags), out.data(),
                                        INT64_MAX, false);
    out.resize(static_cast<size_t>(step.out - out.data()));
    return out;
}

void extractPos(Survey& survey, Screen& screen) {
    WorkingText& memo = screen.memo();
    std::string text = memo.take();
    memo.add(texts::waitProcessing());
    screen.showNow();

    const uint32_t mask = selectedFieldMask(survey.CamSetV);
    const char* p = text.data();
    const char* end = p + text.size();
    char* out = text.data();
    bool inPlace = true;
    std::string rest;  // the unread text, once the result would overtake it in place
    int64_t i = 0;
    for (;;) {
        const LinesStep step = extractLines(p, end, mask, out, linesToProgress(i), inPlace);
        i += step.lines;
        p = step.stop;
        out = step.out;
        if (step.breakPending) {
            const size_t done = static_cast<size_t>(out - text.data());
            rest.assign(p, end);
            text.resize(done);
            text.append("\r\n", 2);
            text.resize(done + 2 + roomOutOfPlace(rest.size()));
            out = text.data() + done + 2;
            p = rest.data();
            end = p + rest.size();
            inPlace = false;
        }
        if (step.lines > 0 && (i - 1) % kProgressEvery == 0) {
            memo.add(texts::extractProgress(i - 1));
            screen.showNow();
        }
        if (step.ended) break;
    }
    text.resize(static_cast<size_t>(out - text.data()));
    memo.setText(std::move(text));
    screen.status().setText(0, texts::extractTotal(i));
}

}  // namespace morvane
