#pragma once
// A photo's bytes as one 64-bit number, to tell whether a photo is still the one the journal
// wrote (or the one it had before): a fast hash of 8-byte words in four lanes, not a
// cryptographic one (it guards against accidents, not against someone forging a photo).
#include <cstdint>
#include <string>
#include <string_view>

namespace morvane::geotag {

uint64_t contentHash(std::string_view bytes);

// The hash of several pieces one after the other, as if they were one text.
uint64_t contentHash(std::initializer_list<std::string_view> pieces);

// 16 hex digits, and back (nullopt-like: false when the text is not 16 hex digits).
std::string hashText(uint64_t hash);
bool parseHashText(std::string_view text, uint64_t& hash);

}  // namespace morvane::geotag
