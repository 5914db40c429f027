#pragma once
// Runs a built program as a user's shell would, its output and errors caught in files of a
// test's folder: for the tests of the morvane command line (MORVANE_CLI is its path).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/temp_folder.h"

namespace morvane::testing {

inline std::string readAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One shell word, whatever the bytes.
inline std::string quoted(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct Outcome {
    int status = -1;  // the exit status; -1 when the program did not exit
    std::string out, err;
};

// The program with these arguments, standard input empty, in workingDir when one is given;
// its output lands in dir/out and dir/err.
inline Outcome runProgram(const std::string& program, const std::vector<std::string>& args,
                          const std::filesystem::path& dir, const std::filesystem::path& workingDir = {}) {
    std::string cmd = workingDir.empty() ? std::string() : "cd " + quoted(workingDir.string()) + " && ";
    cmd += quoted(program);
    for (const auto& a : args) cmd += " " + quoted(a);
    cmd += " >" + quoted((dir / "out").string()) + " 2>" + quoted((dir / "err").string()) + " </dev/null";
    const int w = std::system(cmd.c_str());
    Outcome r;
    r.status = WIFEXITED(w) ? WEXITSTATUS(w) : -1;
    r.out = readAll(dir / "out");
    r.err = readAll(dir / "err");
    return r;
}

// A test of the built morvane program, with a folder of its own that is removed after it.
class ProgramTest : public ::testing::Test {
protected:
    Outcome run(const std::vector<std::string>& args, const std::string& program = MORVANE_CLI,
                const std::filesystem::path& workingDir = {}) {
        return runProgram(program, args, dir_, workingDir);
    }

    TempFolder tmp_;
    std::filesystem::path dir_ = tmp_.path();
};

}  // namespace morvane::testing
