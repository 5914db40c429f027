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

// The four lanes over a stream of bytes, whatever pieces they come in.
struct Hasher {
    uint64_t lane[4] = {1, 2, 3, 4};
    unsigned char carry[32];
    size_t carried = 0;
    uint64_t total = 0;

    void block(const unsigned char* p) {
        for (int i = 0; i < 4; ++i) {
            uint64_t w;
            std::memcpy(&w, p + 8 * i, 8);
            lane[i] = (lane[i] ^ w) * kPrime;
            lane[i] ^= lane[i] >> 29;
        }
    }
    void add(std::string_view s) {
        const auto* p = reinterpret_cast<const unsigned char*>(s.data());
        size_t n = s.size();
        total += n;
        if (carried) {
            const size_t take = n < 32 - carried ? n : 32 - carried;
            std::memcpy(carry + carried, p, take);
            carried += take, p += take, n -= take;
            if (carried < 32) return;
            block(carry);
            carried = 0;
        }
        for (; n >= 32; p += 32, n -= 32) block(p);
        std::memcpy(carry, p, n);
        carried = n;
    }
    uint64_t finish() {
        std::memset(carry + carried, 0, 32 - carried);
        block(carry);
        uint64_t h = total;
        for (const uint64_t l : lane) h = mix(h ^ l) * kPrime;
        return mix(h);
    }
};

}  // namespace

uint64_t contentHash(std::string_view bytes) { return contentHash({bytes}); }

uint64_t contentHash(std::initializer_list<std::string_view> pieces) {
    Hasher h;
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
        const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        hash = hash << 4 | static_cast<uint64_t>(d);
    }
    return true;
}

}  // namespace morvane::geotag
