#pragma once
// The exact bytes of a file, for tests that check what was written.
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace morvane::testing {

inline std::string readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace morvane::testing
