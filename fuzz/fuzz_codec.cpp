// The codec: every byte string survives a decode and an encode unchanged, through UTF-8 and
// through UTF-16, and the way back reports no loss.
#include <string>

#include "core/platform/codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    bool lossy = true;
    if (morvane::utf8ToCp936(morvane::cp936ToUtf8(bytes), &lossy) != bytes || lossy) __builtin_trap();
    lossy = true;
    if (morvane::utf16ToCp936(morvane::cp936ToUtf16(bytes), &lossy) != bytes || lossy) __builtin_trap();
    // Any UTF-8 at all, valid or not, may be encoded without a fault.
    (void)morvane::utf8ToCp936(bytes);
    return 0;
}
