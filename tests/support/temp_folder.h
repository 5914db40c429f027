#pragma once
// A fresh folder under the system's temporary folder for one test, removed with all it
// holds when the test ends. Paths here are native (UTF-8).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace morvane::testing {

class TempFolder {
public:
    TempFolder() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "morvane-XXXXXX").string();
        if (::mkdtemp(tmpl.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed";
        path_ = tmpl;
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // The folder as a listing pattern or LogDir wants it: with its trailing "/".
    std::string dir() const { return path_.string() + "/"; }

    std::filesystem::path write(const std::string& name, std::string_view bytes = {}) const {
        const auto p = path_ / name;
        std::ofstream(p, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return p;
    }
    std::filesystem::path mkdir(const std::string& name) const {
        const auto p = path_ / name;
        std::filesystem::create_directories(p);
        return p;
    }

    // Takes the write permission away from a folder below this one, for a child that runs as
    // "nobody" (runInChild(..., true)): this folder opens to it, the given one stays shut.
    void makeReadOnly(const std::filesystem::path& sub) const {
        ::chmod(path_.c_str(), 0755);
        ::chmod(sub.c_str(), 0555);
    }

private:
    std::filesystem::path path_;
};

}  // namespace morvane::testing
