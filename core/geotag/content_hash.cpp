/*
 * Folds the input into four 64-bit lanes, 32 bytes a round, then mixes the lanes and the total
 * length into one number. Bytes that don't fill a round wait in the carry buffer for the next add,
 * so the result doesn't depend on where the stream was cut. finish folds that remainder in, so it
 * comes last.
 */
#include "core/geotag/content_hash.h"

#include <cstring>

namespace morvane::geotag {
namespace {

constexpr uint64_t kPrime = 0x9E3779B97F4A7C15ull;

uint64_t mix(uint64_t h) {
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdull;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ull;
    return h ^ (h >> 33);
}

}  // namespace

void ContentHasher::block(const unsigned char* p) {
    for (int i = 0; i < 4; ++i) {
        uint64_t w;
        std::memcpy(&w, p + 8 * i, 8);
        lane_[i] = (lane_[i] ^ w) * kPrime;
        lane_[i] ^= lane_[i] >> 29;
    }
}

void ContentHasher::add(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    size_t n = s.size();
    total_ += n;
    if (carried_) {
        // With 20 bytes carried and 50 given, 12 complete the block, 32 are hashed straight from
        // the input and 6 are carried.
        const size_t take = n < 32 - carried_ ? n : 32 - carried_;
        std::memcpy(carry_ + carried_, p, take);
        carried_ += take, p += take, n -= take;
        if (carried_ < 32) return;
        block(carry_);
        carried_ = 0;
    }
    for (; n >= 32; p += 32, n -= 32) block(p);
    std::memcpy(carry_, p, n);
    carried_ = n;
}

uint64_t ContentHasher::finish() {
    // Zero padding alone would make a text and the same text plus a NUL alike; the length that
    // starts h separates them.
    std::memset(carry_ + carried_, 0, 32 - carried_);
    block(carry_);
    uint64_t h = total_;
    for (const uint64_t l : lane_) h = mix(h ^ l) * kPrime;
    return mix(h);
}

uint64_t contentHash(std::string_view bytes) { return contentHash({bytes}); }

uint64_t contentHash(std::initializer_list<std::string_view> pieces) {
    ContentHasher h;
    for (const std::string_view p : pieces) h.add(p);
    return h.finish();
}

std::string hashText(uint64_t hash) {
    static const char digits[] = "0123456789abcdef";
    std::string s(16, '0');
    for (int i = 15; i >= 0; --i, hash >>= 4) s[static_cast<size_t>(i)] = digits[hash & 15];
    return s;
}

bool parseHashText(std::string_view text, uint64_t& hash) {
    if (text.size() != 16) return false;
    hash = 0;
    for (const char c : text) {
        // Uppercase digits are refused.
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        hash = hash << 4 | static_cast<uint64_t>(d);
    }
    return true;
}

}  // namespace morvane::geotag
