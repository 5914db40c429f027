#pragma once
// exiftool as the independent reader of the geotagging's tests: what it reads, what it warns
// about, the thumbnail it extracts. Tests only; the program never runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <set>
#include <string>

namespace morvane::testing {

inline bool haveExiftool() { return std::system("exiftool -ver >/dev/null 2>&1") == 0; }

// Standard output of a shell command.
inline std::string commandOutput(const std::string& command) {
    std::string out;
    if (FILE* p = ::popen(command.c_str(), "r")) {
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
        ::pclose(p);
    }
    return out;
}

inline std::string shellQuoted(const std::string& s) {
    std::string q = "'";
    for (const char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// What exiftool reads of a file: "Group:Tag" -> value (numbers as numbers), and its warnings.
struct ExiftoolRead {
    std::map<std::string, std::string> tags;
    std::set<std::string> warnings;
};

// One line of exiftool -G1 -s into r ("[Group] Tag : value"); other lines are left out.
inline void addExiftoolLine(const std::string& line, ExiftoolRead& r) {
    const size_t close = line.find(']'), colon = line.find(" : ");
    if (line.empty() || line[0] != '[' || close == std::string::npos || colon == std::string::npos) return;
    std::string tag = line.substr(close + 1, colon - close - 1);
    tag.erase(0, tag.find_first_not_of(' '));
    tag.erase(tag.find_last_not_of(' ') + 1);
    const std::string key = line.substr(1, close - 1) + ":" + tag, value = line.substr(colon + 3);
    if (tag == "Warning" || tag == "Error") r.warnings.insert(value);
    else if (tag != "Validate") r.tags[key] = value;
}

inline ExiftoolRead exiftoolRead(const std::string& path) {
    ExiftoolRead r;
    const std::string text = commandOutput("exiftool -a -G1 -n -s -validate -warning -error -GPS:all -Composite:all "
                                           "-Canon:all -IFD1:all -ExifIFD:DateTimeOriginal " + shellQuoted(path) + " 2>&1");
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        addExiftoolLine(text.substr(at, end - at), r);
        at = end + 1;
    }
    return r;
}

// The GPS tags and the warnings of every JPEG in a folder, by file name, in one run of exiftool.
inline std::map<std::string, ExiftoolRead> exiftoolGpsOfFolder(const std::string& folder) {
    std::map<std::string, ExiftoolRead> m;
    const std::string text = commandOutput("exiftool -a -G1 -n -s -warning -error -GPS:all -ext JPG " + shellQuoted(folder) + " 2>&1");
    ExiftoolRead* file = nullptr;
    size_t at = 0;
    while (at < text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        at = end + 1;
        if (line.starts_with("======== ")) file = &m[line.substr(line.find_last_of('/') + 1)];
        else if (file) addExiftoolLine(line, *file);
    }
    return m;
}

inline std::string exiftoolThumbnail(const std::string& path) {
    return commandOutput("exiftool -b -ThumbnailImage " + shellQuoted(path) + " 2>/dev/null");
}

}  // namespace morvane::testing
