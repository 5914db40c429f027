// The command line run in this process, where a test can hand it a program link of its
// own: an unknown program folder stops a run that needs the settings, and nothing is
// written; a run that does not need them never asks for the folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/exit_status.h"
#include "core/error_texts.h"

namespace fs = std::filesystem;

namespace morvane::cli {
namespace {

const std::string kLog = std::string(MORVANE_SAMPLE_FLIGHT) + "/flight.log";

struct InProcessRun {
    int status;
    std::string err;
};

InProcessRun runWith(std::vector<std::string> args, const RunPlace& place) {
    args.insert(args.begin(), "morvane");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::FILE* err = std::tmpfile();
    const int status = runCommandLine(static_cast<int>(args.size()), argv.data(), err, place);
    std::rewind(err);
    std::string text;
    for (int c; (c = std::fgetc(err)) != EOF;) text += static_cast<char>(c);
    std::fclose(err);
    return {status, text};
}

class UnknownProgramFolder : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("morvane-place-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        place_.selfLink = (dir_ / "no-such-link").string();
    }
    void TearDown() override { fs::remove_all(dir_); }
    fs::path dir_;
    RunPlace place_;
};

TEST_F(UnknownProgramFolder, StopsARunThatNeedsTheSettingsAndWritesNothing) {
    const fs::path out = dir_ / "pos.txt";
    const InProcessRun r = runWith({"-q", "-o", out.string(), kLog}, place_);
    EXPECT_EQ(r.status, kFailed);
    EXPECT_EQ(r.err, "morvane: " + std::string(kNoProgramFolder) + place_.selfLink + ": No such file or directory.\n");
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(UnknownProgramFolder, DoesNotMatterToARunWithItsOwnFields) {
    const fs::path out = dir_ / "pos.txt";
    const InProcessRun r = runWith({"-q", "-f", "4-5", "-o", out.string(), kLog}, place_);
    EXPECT_EQ(r.status, kDone) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_TRUE(fs::exists(out));
}

}  // namespace
}  // namespace morvane::cli
