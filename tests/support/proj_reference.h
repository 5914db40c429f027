#pragma once
// PROJ's own command line, cs2cs (Debian proj-bin, for the tests only), as the reference
// that the converter is held to: it shares PROJ's database but none of Morvane's code.
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace morvane::testing {

using Triple = std::array<double, 3>;

inline bool haveCs2cs() { return std::system("command -v cs2cs >/dev/null 2>&1") == 0; }

// The points (in the axis order of from, as cs2cs takes them: latitude first for EPSG:4326)
// transformed to to; nullopt when cs2cs did not run or gave fewer values.
inline std::optional<std::vector<Triple>> cs2cs(const std::string& from, const std::string& to,
                                                const std::vector<Triple>& points) {
    const std::filesystem::path input = std::filesystem::temp_directory_path() / ("morvane-cs2cs-" + std::to_string(::getpid()));
    {
        std::ofstream f(input);
        f.precision(12);
        for (const Triple& p : points) f << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
    }
    const std::string command = "PROJ_NETWORK=OFF cs2cs -f %.10f " + from + " " + to + " < " + input.string();
    std::FILE* pipe = ::popen(command.c_str(), "r");
    std::string out;
    if (pipe) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, pipe)) > 0;) out.append(buf, n);
        if (::pclose(pipe) != 0) out.clear();
    }
    std::filesystem::remove(input);
    std::istringstream in(out);
    std::vector<Triple> result;
    for (Triple t; in >> t[0] >> t[1] >> t[2];) result.push_back(t);
    if (result.size() != points.size()) return std::nullopt;
    return result;
}

}  // namespace morvane::testing
