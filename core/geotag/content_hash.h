#pragma once
// A photo's bytes as one 64-bit number, to tell whether a photo is still the one the journal
// wrote (or the one it had before): a fast hash of 8-byte words in four lanes, not a
// cryptographic one (it guards against accidents, not against someone forging a photo).
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace morvane::geotag {

uint64_t contentHash(std::string_view bytes);

// The same hash over a stream of bytes, whatever pieces they come in (a photo read a piece at
// a time, while the piece is still in the cache).
class ContentHasher {
public:
    void add(std::string_view bytes);
    uint64_t finish();  // once

private:
    void block(const unsigned char* p);
    uint64_t lane_[4] = {1, 2, 3, 4};
    unsigned char carry_[32];
    size_t carried_ = 0;
    uint64_t total_ = 0;
};

// The hash of several pieces one after the other, as if they were one text.
uint64_t contentHash(std::initializer_list<std::string_view> pieces);

// 16 hex digits, and back (nullopt-like: false when the text is not 16 hex digits).
std::string hashText(uint64_t hash);
bool parseHashText(std::string_view text, uint64_t& hash);

}  // namespace morvane::geotag
