#include "core/flightlog/binary_scanner.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/flightlog/message_text.h"
#include "core/platform/large_buffer.h"

namespace morvane {
namespace {

using Keep = BinaryTypes::Keep;
using TypeEntry = BinaryTypes::Entry;

constexpr unsigned char kHead1 = 0xA3;
constexpr unsigned char kHead2 = 0x95;
constexpr uint8_t kFmtType = 128;
constexpr uint8_t kFmtLength = kBinaryFmtLength;
constexpr size_t kLookAhead = kBinaryLookAhead;

const ReadProgress kNoProgress;

// What the name of a type decides about its lines: its text form begins with the name and,
// when it has fields, ", ".
Keep keepOf(const CompiledFormat& f, LineSelection sel) {
    if (sel.keepAll) return Keep::Always;
    const std::string_view kw = sel.keyword;
    if (kw.empty()) return Keep::Never;
    const std::string_view name = f.name;
    if (f.fields.empty()) return name.starts_with(kw) ? Keep::Always : Keep::Never;
    if (kw.size() <= name.size()) return name.starts_with(kw) ? Keep::Always : Keep::Never;
    if (!kw.starts_with(name)) return Keep::Never;
    const std::string_view after = kw.substr(name.size(), 2);
    if (std::string_view(", ").starts_with(after)) return kw.size() <= name.size() + 2 ? Keep::Always : Keep::ByText;
    return Keep::Never;
}

// The first q in [p, end) that may begin a header: kHead1 followed by kHead2, or kHead1 as
// the last byte before dataEnd; end when there is none. Bytes up to dataEnd may be read.
// A vector search for the pair, so that garbage of 0xA3 bytes or random bytes is passed
// over at the speed of memory, not byte by byte.
const unsigned char* nextHeader(const unsigned char* p, const unsigned char* end, const unsigned char* dataEnd) {
#if defined(__SSE2__)
    const __m128i h1 = _mm_set1_epi8(static_cast<char>(kHead1));
    const __m128i h2 = _mm_set1_epi8(static_cast<char>(kHead2));
    for (; end - p >= 16 && dataEnd - p >= 17; p += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1));
        const int m = _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi8(a, h1), _mm_cmpeq_epi8(b, h2)));
        if (m != 0) return p + __builtin_ctz(static_cast<unsigned>(m));
    }
#endif
    for (; p < end; ++p)
        if (*p == kHead1 && (p + 1 == dataEnd || p[1] == kHead2)) return p;
    return end;
}

std::string_view rawText(const unsigned char* p, size_t width) {
    const auto* s = reinterpret_cast<const char*>(p);
    const void* nul = std::memchr(s, 0, width);
    return {s, nul ? static_cast<size_t>(static_cast<const char*>(nul) - s) : width};
}

// The FMT of FMT by its type, length and format; its name bytes may be damaged, and nothing
// is read from them.
bool isFmtOfFmt(const unsigned char* m) {
    return m[3] == kFmtType && m[4] == kFmtLength && rawText(m + 9, 16) == "BBnNZ";
}

// A char[N] field's bytes up to its first NUL, the rest NUL.
template <size_t N>
std::array<char, N> rawField(const unsigned char* p) {
    std::array<char, N> a{};
    const std::string_view text = rawText(p, N);
    std::memcpy(a.data(), text.data(), text.size());
    return a;
}

}  // namespace

bool startsBinaryLog(const unsigned char* p, size_t size) {
    return size >= kFmtLength && p[0] == kHead1 && p[1] == kHead2 && p[2] == kFmtType && isFmtOfFmt(p);
}

BinaryScanner::BinaryScanner(LineSelection sel, const ReadProgress& onProgress, FmtCatalogue* formats,
                             size_t sizeHint)
    : sel_(sel), onProgress_(onProgress), formats_(formats) {
    // Every line kept (a conversion): the text form is a few times the log, and growing
    // by doubling would copy it again and again. Address space only until written.
    if (sel.keepAll && sizeHint > 0 && !sel.sink) reserveLarge(result_.kept, sizeHint * 4);
    // The FMT of FMT defines itself: the first message is read before its type is known.
    TypeEntry& fmt = types_.entries[kFmtType];
    fmt.format = compileFormat(kFmtLength, "FMT", "BBnNZ");
    fmt.keep = keepOf(fmt.format, sel_);
    types_.raw[kFmtType] = {kFmtLength, {'F', 'M', 'T'}, {'B', 'B', 'n', 'N', 'Z'}};
    setQuick(kFmtType);
}

BinaryScanner::BinaryScanner(LineSelection sel, const BinaryTypes& types, bool inDamage, FmtCatalogue* formats,
                             size_t sizeHint, std::string keptRoom)
    : sel_(sel), onProgress_(kNoProgress), formats_(formats), inDamage_(inDamage) {
    result_.kept = std::move(keptRoom);
    result_.kept.clear();
    if (sel.keepAll && sizeHint > 0 && !sel.sink) reserveLarge(result_.kept, sizeHint * 4);
    // The defined types' entries only: a part's walk starts from them many times over.
    types_.quick = types.quick;
    types_.raw = types.raw;
    for (size_t t = 0; t < types.raw.size(); ++t)
        if (types.raw[t].length != 0) types_.entries[t] = types.entries[t];
}

size_t BinaryScanner::walk(const unsigned char* const base, size_t avail, bool atEnd, size_t stop) {
    size_t pos = 0;
    size_t limit = atEnd ? avail : (avail > kLookAhead ? avail - kLookAhead : 0);
    if (stop < limit) limit = stop;
    // The usual message's state in locals: stored through this, it would be stored and
    // loaded again for each message (the bytes walked may alias any member).
    bool inDamage = inDamage_;
    int64_t toProgress = toProgress_;
    while (pos < limit) {
        const unsigned char* m = base + pos;
        const size_t left = avail - pos;
        if (left >= 3 && m[0] == kHead1 && m[1] == kHead2) {
            // The usual message: a line that is counted and passed over, from one
            // table entry, with no look at the rest of the type's definition.
            const uint16_t quick = types_.quick[m[2]];
            const size_t length = quick & 0xFF;
            if (length != 0 && length <= left) {
                pos += length;
                if (quick & BinaryTypes::kPassOver) {
                    inDamage = false;
                    if (--toProgress == 0) {
                        toProgress_ = toProgress;
                        progress();
                        toProgress = toProgress_;
                    }
                } else {
                    inDamage_ = inDamage;
                    toProgress_ = toProgress;
                    message(types_.entries[m[2]], m);
                    inDamage = inDamage_;
                    toProgress = toProgress_;
                }
                continue;
            }
        }
        // Damage: on to the next byte that may begin a header.
        if (!inDamage) {
            inDamage = true;
            ++result_.damage.places;
        }
        // A kHead1 that kHead2 does not follow would be damage again: on to the next pair.
        const size_t skip = static_cast<size_t>(nextHeader(m + 1, base + limit, base + avail) - m);
        result_.damage.bytes += static_cast<int64_t>(skip);
        pos += skip;
    }
    inDamage_ = inDamage;
    toProgress_ = toProgress;
    return pos;
}

void BinaryScanner::walkPair(BinaryScanner& a, const unsigned char* baseA, size_t& posA, size_t wholeA,
                             BinaryScanner& b, const unsigned char* baseB, size_t& posB, size_t wholeB) {
    constexpr uint16_t kHead = kHead1 | kHead2 << 8;
    const uint16_t* const quickA = a.types_.quick.data();
    const uint16_t* const quickB = b.types_.quick.data();
    size_t pa = posA, pb = posB;
    int64_t toA = a.toProgress_, toB = b.toProgress_;
    while (pa < wholeA && pb < wholeB) {
        const unsigned char* ma = baseA + pa;
        const unsigned char* mb = baseB + pb;
        uint16_t headA, headB;
        std::memcpy(&headA, ma, 2);
        std::memcpy(&headB, mb, 2);
        const uint16_t qa = quickA[ma[2]];
        const uint16_t qb = quickB[mb[2]];
        if (headA != kHead || headB != kHead || !(qa & qb & BinaryTypes::kPassOver)) break;
        pa += qa & 0xFF;
        pb += qb & 0xFF;
        if (--toA == 0) {
            a.progress();
            toA = a.toProgress_;
        }
        if (--toB == 0) {
            b.progress();
            toB = b.toProgress_;
        }
    }
    if (pa != posA) a.inDamage_ = false;
    if (pb != posB) b.inDamage_ = false;
    posA = pa;
    posB = pb;
    a.toProgress_ = toA;
    b.toProgress_ = toB;
}

void BinaryScanner::message(const TypeEntry& t, const unsigned char* m) {
    if (m[2] == kFmtType) {
        fmtMessage(m);
        return;
    }
    inDamage_ = false;
    if (!t.format.decodable) {
        ++result_.damage.undecodable;
        return;
    }
    line(t, m);
}

void BinaryScanner::line(const TypeEntry& t, const unsigned char* m) {
    switch (t.keep) {
    case Keep::Never: break;
    case Keep::Always:
        appendMessageText(result_.kept, t.format, m);
        ++result_.linesKept;
        result_.keptLineNumbers.push_back(linesRead() + 1);
        break;
    case Keep::ByText:
        scratch_.clear();
        appendMessageText(scratch_, t.format, m);
        if (std::string_view(scratch_).substr(0, scratch_.size() - 2).starts_with(sel_.keyword)) {
            result_.kept.append(scratch_);
            ++result_.linesKept;
            result_.keptLineNumbers.push_back(linesRead() + 1);
        }
        break;
    }
    if (--toProgress_ == 0) progress();
}

void BinaryScanner::progress() {
    toProgress_ = kReadProgressEvery;
    result_.linesRead += kReadProgressEvery;
    if (onProgress_) onProgress_(result_.linesRead);
}

void BinaryScanner::setQuick(uint8_t type) {
    const TypeEntry& t = types_.entries[type];
    const bool passOver = type != kFmtType && t.format.decodable && t.keep == Keep::Never;
    types_.quick[type] =
        static_cast<uint16_t>((t.format.known ? t.format.length : 0) | (passOver ? BinaryTypes::kPassOver : 0));
}

// The catalogue's entry from the FMT message's decoded fields; a name or format with a
// comma in it is read from its text form, whose parts it shifts.
void BinaryScanner::defineFormat(const TypeEntry& fmt, const unsigned char* m) {
    std::string name, format, columns;
    appendText(name, rawText(m + 5, 4));
    appendText(format, rawText(m + 9, 16));
    appendText(columns, rawText(m + 25, 64));
    // The FMT of FMT is known by its type, length and format; its name may be damaged.
    if (m[3] == kFmtType) name = "FMT";
    if (auto f = formatOfFields(m[3], m[4], name, format, columns)) {
        formats_->define(std::move(*f), result_.linesKept);
        return;
    }
    if (name.find(',') == std::string::npos && format.find(',') == std::string::npos) return;
    scratch_.clear();
    appendMessageText(scratch_, fmt.format, m);
    if (auto f = parseFmtLine(std::string_view(scratch_).substr(0, scratch_.size() - 2)))
        formats_->define(std::move(*f), result_.linesKept);
}

void BinaryScanner::fmtMessage(const unsigned char* m) {
    const uint8_t type = m[3];
    const uint8_t length = m[4];
    // A length below 3 would frame nothing; the FMT of FMT may not change.
    if (length < 3 || (type == kFmtType && !isFmtOfFmt(m))) {
        if (!inDamage_) ++result_.damage.places;
        inDamage_ = true;
        result_.damage.bytes += kFmtLength;
        return;
    }
    inDamage_ = false;
    ++formatsRead_;
    // The FMT of FMT keeps the definition it was read with (its name may be damaged).
    if (type != kFmtType) {
        TypeEntry& t = types_.entries[type];
        t.format = compileFormat(length, rawText(m + 5, 4), rawText(m + 9, 16));
        t.keep = keepOf(t.format, sel_);
        types_.raw[type] = {length, rawField<4>(m + 5), rawField<16>(m + 9)};
        setQuick(type);
    }
    const TypeEntry& fmt = types_.entries[kFmtType];
    if (formats_) defineFormat(fmt, m);
    line(fmt, m);
}

}  // namespace morvane
