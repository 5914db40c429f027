// The private-profile layer: on any file, a write followed by a read gives the value back,
// and every other line of the file stays byte for byte where it was (the file's last line
// may gain the line end that a new line after it needs).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/platform/private_profile.h"
#include "fuzz/fuzz_input.h"

namespace {

void require(bool ok) {
    if (!ok) __builtin_trap();
}

std::vector<std::string> rawLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const size_t lf = text.find('\n');
        const size_t len = lf == std::string_view::npos ? text.size() : lf + 1;
        lines.emplace_back(text.substr(0, len));
        text.remove_prefix(len);
    }
    return lines;
}

std::string_view content(std::string_view raw) {
    if (raw.ends_with('\n')) raw.remove_suffix(1);
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    return raw;
}

bool isLineOfKey(std::string_view raw, std::string_view key) {
    std::string_view c = content(raw);
    const size_t eq = c.find('=');
    if (eq == std::string_view::npos) return false;
    std::string_view name = c.substr(0, eq);
    while (!name.empty() && (name.front() == ' ' || name.front() == '\t')) name.remove_prefix(1);
    while (!name.empty() && (name.back() == ' ' || name.back() == '\t')) name.remove_suffix(1);
    if (name.size() != key.size()) return false;
    for (size_t i = 0; i < key.size(); ++i)
        if ((name[i] | 0x20) != (key[i] | 0x20)) return false;
    return true;
}

// Whether the new file is the old one with at most one line of the key replaced or dropped,
// and the new key line (and a section line) put in.
struct Matcher {
    const std::vector<std::string>& oldLines;
    const std::vector<std::string>& newLines;
    std::string entry, header;
    std::string_view key;

    bool sameLine(size_t i, size_t j) const {
        if (oldLines[i] == newLines[j]) return true;
        // The old last line without a line end, given one (a lone CR there is completed).
        if (i + 1 != oldLines.size() || oldLines[i].ends_with('\n')) return false;
        return newLines[j] == oldLines[i] + (oldLines[i].ends_with('\r') ? "\n" : "\r\n");
    }

    bool run(size_t i, size_t j, bool entryUsed, bool headerUsed, bool skipUsed) const {
        if (i == oldLines.size() && j == newLines.size()) return entryUsed;
        if (i < oldLines.size() && j < newLines.size() && sameLine(i, j) &&
            run(i + 1, j + 1, entryUsed, headerUsed, skipUsed))
            return true;
        if (j < newLines.size()) {
            const std::string_view c = content(newLines[j]);
            if (!entryUsed && c == entry && newLines[j].ends_with("\r\n") &&
                run(i, j + 1, true, headerUsed, skipUsed))
                return true;
            if (!headerUsed && c == header && newLines[j].ends_with("\r\n") &&
                run(i, j + 1, entryUsed, true, skipUsed))
                return true;
        }
        return i < oldLines.size() && !skipUsed && isLineOfKey(oldLines[i], key) &&
               run(i + 1, j, entryUsed, headerUsed, true);
    }
};

std::string readAll(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>()};
}

const std::string& iniPath() {
    static const std::string path = [] {
        const char* base = std::filesystem::exists("/dev/shm") ? "/dev/shm" : "/tmp";
        const std::string dir = std::string(base) + "/morvane-fuzz-profile-" + std::to_string(::getpid());
        std::filesystem::create_directories(dir);
        static const std::string removeAtExit = dir;
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(removeAtExit, ec);
        });
        return dir + "/P_Morvane.ini";
    }();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    morvane::fuzz::FuzzInput in(data, size);
    static const char* const kSections[] = {"Morvane_Setup_Value", "MORVANE_setup_value", "Other"};
    static const char* const kKeys[] = {"CamSetV_1", "camsetv_1", "CamSetV_12", "CamSetV_20"};
    const std::string section = kSections[in.byte() % 3];
    const std::string key = kKeys[in.byte() % 4];
    // A value as the layer can give it back: no line end, no blank at either end.
    std::string value(in.piece(12));
    std::erase_if(value, [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
    while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.erase(0, 1);
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.pop_back();
    const std::string before(in.rest());

    const std::string& path = iniPath();
    {
        std::ofstream f(path, std::ios::binary | std::ios::trunc);
        f.write(before.data(), static_cast<std::streamsize>(before.size()));
    }
    require(morvane::writePrivateProfileString(section, key, value, path));
    require(morvane::getPrivateProfileString(section, key, "NULL", path) == value);

    const std::string after = readAll(path);
    const std::vector<std::string> oldLines = rawLines(before);
    const std::vector<std::string> newLines = rawLines(after);
    const Matcher m{oldLines, newLines, key + "=" + value, "[" + section + "]", key};
    require(m.run(0, 0, false, false, false));
    return 0;
}
