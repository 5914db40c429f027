#include "core/flightlog/line_kernel.h"

#include <algorithm>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define MORVANE_X86 1
#endif

namespace morvane {
namespace {

// The byte that makes a line start worth a look; with no keyword only CR and 0x1A are.
inline char firstByte(std::string_view keyword) { return keyword.empty() ? kEndOfLog : keyword.front(); }

// Whether the bytes from q may begin text, CRs left out: false only when a byte before
// any CR differs from it; the end of the block or a CR leaves it to the slow path.
inline bool mayBegin(const char* q, const char* end, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i, ++q) {
        if (q == end || *q == '\r') return true;
        if (*q != text[i]) return false;
    }
    return true;
}

// Whether the line starting at q, whose first byte is the keyword's, an F, a CR or 0x1A,
// may be kept, be an FMT line or end the log.
inline bool worthALook(const char* q, const char* end, LineTargets t) {
    if (*q == '\r' || *q == kEndOfLog) return true;
    if (t.fmtLines && mayBegin(q, end, kFmtLineStart)) return true;
    return !t.keyword.empty() && mayBegin(q, end, t.keyword);
}

// The byte that makes a line start an FMT candidate; 0x1A, a candidate anyway, when FMT
// lines are not looked for.
inline char fmtByte(LineTargets t) { return t.fmtLines ? kFmtLineStart.front() : kEndOfLog; }

inline LineStep finishPortable(const char* p, const char* end, bool atStart, LineTargets t, uint64_t n,
                               uint64_t maxLineEnds) {
    const char first = firstByte(t.keyword);
    const char fmt = fmtByte(t);
    for (; p < end; ++p) {
        if (atStart && (*p == first || *p == fmt || *p == '\r' || *p == kEndOfLog) && worthALook(p, end, t))
            return {p, n, true};
        atStart = *p == '\n';
        if (atStart && ++n == maxLineEnds) return {p + 1, n, false};
    }
    return {end, n, false};
}

#ifdef MORVANE_X86

// Position of the k-th (from 1) set bit of m; m holds at least k.
inline int nthSetBit(uint64_t m, uint64_t k) {
    while (--k) m &= m - 1;
    return __builtin_ctzll(m);
}

// One 64-byte step at q over the masks of its LFs (lf) and candidate bytes (cm), the LF
// before it carried in. Returns from the kernel when the scan stops in this step;
// otherwise counts the LFs and carries the last one over.
#define MORVANE_STEP(popcount)                                                                     \
    for (uint64_t cand = ((lf << 1) | carry) & cm; cand; cand &= cand - 1) {                       \
        const int at = __builtin_ctzll(cand);                                                      \
        if (!worthALook(q + at, end, targets)) continue;                                           \
        const uint64_t cnt = popcount(lf & ((uint64_t{1} << at) - 1));                             \
        if (n + cnt >= maxLineEnds) return {q + nthSetBit(lf, maxLineEnds - n) + 1, maxLineEnds, false}; \
        return {q + at, n + cnt, true};                                                            \
    }                                                                                              \
    const uint64_t cnt = popcount(lf);                                                             \
    if (n + cnt >= maxLineEnds) return {q + nthSetBit(lf, maxLineEnds - n) + 1, maxLineEnds, false}; \
    n += cnt;                                                                                      \
    carry = lf >> 63;

LineStep scanSse2(const char* p, const char* end, bool startsLine, LineTargets targets, uint64_t maxLineEnds) {
    const __m128i vLf = _mm_set1_epi8('\n');
    const __m128i vFirst = _mm_set1_epi8(firstByte(targets.keyword));
    const __m128i vFmt = _mm_set1_epi8(fmtByte(targets));
    const __m128i vCr = _mm_set1_epi8('\r');
    const __m128i vEnd = _mm_set1_epi8(kEndOfLog);
    uint64_t carry = startsLine ? 1 : 0;
    uint64_t n = 0;
    const char* q = p;
    for (; end - q >= 64; q += 64) {
        uint64_t lf = 0, cm = 0;
        for (int i = 0; i < 4; ++i) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(q + 16 * i));
            const __m128i c = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, vFirst), _mm_cmpeq_epi8(v, vCr)),
                                           _mm_or_si128(_mm_cmpeq_epi8(v, vEnd), _mm_cmpeq_epi8(v, vFmt)));
            lf |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, vLf)))) << (16 * i);
            cm |= static_cast<uint64_t>(static_cast<uint32_t>(_mm_movemask_epi8(c))) << (16 * i);
        }
        MORVANE_STEP(__builtin_popcountll)
    }
    return finishPortable(q, end, carry != 0, targets, n, maxLineEnds);
}

__attribute__((target("avx2,popcnt"))) inline uint64_t popcnt64(uint64_t m) {
    return static_cast<uint64_t>(_mm_popcnt_u64(m));
}

__attribute__((target("avx2,popcnt"))) inline uint64_t mask64(__m256i lo, __m256i hi) {
    return static_cast<uint32_t>(_mm256_movemask_epi8(lo)) |
           static_cast<uint64_t>(static_cast<uint32_t>(_mm256_movemask_epi8(hi))) << 32;
}

// The bytes that make a line start worth a look in the AVX2 kernel: a pair (a first byte
// followed by a second or by a CR), a lone byte, and every byte below 0x1B taken as signed,
// which holds CR and 0x1A, the other control bytes and those from 0x80 (rare at a line
// start; worthALook weeds them out). Testing two bytes keeps lines such as CTUN and CMD out
// of the scalar path for the keyword CAM; the F of an FMT line is the lone byte then, as
// lines that begin with F are rare. A keyword of one byte is the lone byte, and the pair is
// F and M, or 0x1A twice (a candidate anyway) when FMT lines are not looked for.
struct AvxTargets {
    char pairFirst, pairSecond, lone;
};

inline AvxTargets avxTargets(LineTargets t) {
    const char fmt = t.fmtLines ? kFmtLineStart[0] : kEndOfLog;
    if (t.keyword.size() >= 2) return {t.keyword[0], t.keyword[1], fmt};
    return {fmt, t.fmtLines ? kFmtLineStart[1] : kEndOfLog, firstByte(t.keyword)};
}

__attribute__((target("avx2,popcnt"))) inline __m256i candidates256(__m256i v, __m256i next, __m256i first,
                                                                     __m256i second, __m256i lone,
                                                                     __m256i below) {
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i secondOk = _mm256_or_si256(_mm256_cmpeq_epi8(next, second), _mm256_cmpeq_epi8(next, cr));
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_and_si256(_mm256_cmpeq_epi8(v, first), secondOk), _mm256_cmpeq_epi8(v, lone)),
        _mm256_cmpgt_epi8(below, v));
}

// Up to this many 64-byte blocks are counted in one byte-wide accumulator: each block adds
// at most 2 to a byte (one LF from each half), so 127 blocks cannot overflow it.
constexpr size_t kCountedBlocks = 127;

__attribute__((target("avx2,popcnt"))) inline uint64_t sumOfBytes(__m256i acc) {
    const __m256i s = _mm256_sad_epu8(acc, _mm256_setzero_si256());
    return static_cast<uint64_t>(_mm256_extract_epi64(s, 0)) + static_cast<uint64_t>(_mm256_extract_epi64(s, 1)) +
           static_cast<uint64_t>(_mm256_extract_epi64(s, 2)) + static_cast<uint64_t>(_mm256_extract_epi64(s, 3));
}

__attribute__((target("avx2,popcnt"))) LineStep scanAvx2(const char* p, const char* end, bool startsLine,
                                                           LineTargets targets, uint64_t maxLineEnds) {
    const __m256i vLf = _mm256_set1_epi8('\n');
    const AvxTargets bytes = avxTargets(targets);
    const __m256i vFirst = _mm256_set1_epi8(bytes.pairFirst);
    const __m256i vSecond = _mm256_set1_epi8(bytes.pairSecond);
    const __m256i vLone = _mm256_set1_epi8(bytes.lone);
    const __m256i vBelow = _mm256_set1_epi8(kEndOfLog + 1);
    uint64_t carry = startsLine ? 1 : 0;
    uint64_t n = 0;
    const char* q = p;
    // One byte beyond the 64 is read for the second byte of a line start.
    while (end - q > 64) {
        // The bulk: blocks without a candidate, which cannot reach maxLineEnds, counted in
        // the vector unit with no bit masks at all. A line start is a byte after an LF, so
        // this needs the byte before the block: not at p.
        const size_t room = static_cast<size_t>((maxLineEnds - n - 1) / 64);
        const size_t blocks = q == p ? 0 : std::min({room, kCountedBlocks, static_cast<size_t>(end - q - 1) / 64});
        if (blocks > 0) {
            __m256i count = _mm256_setzero_si256();
            for (size_t k = 0; k < blocks; ++k, q += 64) {
                const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
                const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 32));
                const __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 1));
                const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 33));
                const __m256i a0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q - 1));
                const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 31));
                const __m256i candA = _mm256_and_si256(_mm256_cmpeq_epi8(a0, vLf),
                                                       candidates256(a, a1, vFirst, vSecond, vLone, vBelow));
                const __m256i candB = _mm256_and_si256(_mm256_cmpeq_epi8(b0, vLf),
                                                       candidates256(b, b1, vFirst, vSecond, vLone, vBelow));
                const __m256i cand = _mm256_or_si256(candA, candB);
                if (!_mm256_testz_si256(cand, cand)) break;  // the exact step below looks at it
                count = _mm256_sub_epi8(count, _mm256_cmpeq_epi8(a, vLf));
                count = _mm256_sub_epi8(count, _mm256_cmpeq_epi8(b, vLf));
            }
            n += sumOfBytes(count);
            carry = q[-1] == '\n' ? 1 : 0;
            if (end - q <= 64) break;
        }
        // One block bit by bit: a candidate, the limit in reach, or the first block.
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 32));
        const __m256i a1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 1));
        const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(q + 33));
        const uint64_t lf = mask64(_mm256_cmpeq_epi8(a, vLf), _mm256_cmpeq_epi8(b, vLf));
        const uint64_t cm = mask64(candidates256(a, a1, vFirst, vSecond, vLone, vBelow),
                                   candidates256(b, b1, vFirst, vSecond, vLone, vBelow));
        MORVANE_STEP(popcnt64)
        q += 64;
    }
    return finishPortable(q, end, carry != 0, targets, n, maxLineEnds);
}

#undef MORVANE_STEP

#endif  // MORVANE_X86

std::vector<NamedLineKernel> findKernels() {
    std::vector<NamedLineKernel> k{{"portable", scanLineStartsPortable}};
#ifdef MORVANE_X86
    k.push_back({"sse2", scanSse2});
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt")) k.push_back({"avx2", scanAvx2});
#endif
    return k;
}

const std::vector<NamedLineKernel>& kernels() {
    static const std::vector<NamedLineKernel> k = findKernels();
    return k;
}

}  // namespace

LineStep scanLineStartsPortable(const char* p, const char* end, bool startsLine, LineTargets targets,
                                uint64_t maxLineEnds) {
    return finishPortable(p, end, startsLine, targets, 0, maxLineEnds);
}

LineStep scanLineStarts(const char* p, const char* end, bool startsLine, LineTargets targets,
                        uint64_t maxLineEnds) {
    static const LineKernel best = kernels().back().run;
    return best(p, end, startsLine, targets, maxLineEnds);
}

std::span<const NamedLineKernel> lineKernels() { return kernels(); }

}  // namespace morvane
