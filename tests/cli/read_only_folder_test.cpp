// The morvane program in a folder that takes no file, as an installed one is: a run that
// takes its fields from the settings keeps them in the user's configuration folder (the
// file beside the program being the starting point, never written); a run that needs no
// settings file never looks for one.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/program_run.h"
#include "tests/support/faults_child.h"

namespace fs = std::filesystem;

namespace morvane::testing {
namespace {

const std::string kLog = std::string(MORVANE_SAMPLE_FLIGHT) + "/flight.log";
const std::string kCheckLog = std::string(MORVANE_CHECK_FLIGHT) + "/flight.log";

class ReadOnlyProgramFolderRun : public ::testing::Test {
protected:
    ReadOnlyProgramFolderRun() : realMount(readOnlyMountWorks(programDir.path().string())) {
        fs::copy_file(MORVANE_CLI, program());
        ::chmod(work.path().c_str(), 0777);  // as "nobody" (no mount namespace here) too
    }
    ~ReadOnlyProgramFolderRun() override { ::chmod(programDir.path().c_str(), 0755); }

    std::string program() const { return (programDir.path() / "morvane").string(); }
    std::string userFolder() const { return (work.path() / "config/morvane").string(); }

    // The program run with the program folder read-only, $XDG_CONFIG_HOME given; the child
    // brings back the outcome's text or the reason it differs from the expected.
    Outcome runReadOnly(const std::vector<std::string>& args, const std::string& configHome) {
        const fs::path runDir = work.path() / "run";
        fs::create_directories(runDir);
        ::chmod(runDir.c_str(), 0777);
        const auto message = failureInChild(readOnlyFolder(programDir.path().string(), realMount), [&] {
            ::setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
            const Outcome r = runProgram(program(), args, runDir);
            throw Failure(std::to_string(r.status));
        });
        Outcome r;
        if (message) r.status = std::stoi(*message);
        r.out = readAll(runDir / "out");
        r.err = readAll(runDir / "err");
        return r;
    }

    TempFolder programDir, work;
    const bool realMount;
};

TEST_F(ReadOnlyProgramFolderRun, SettingsComeFromTheUserFolderMadeAtTheFirstRun) {
    for (int run = 0; run < 2; ++run) {
        const Outcome r = runReadOnly({"-q", kLog}, (work.path() / "config").string());
        EXPECT_EQ(r.status, 0) << r.err;  // the defaults' note on Lat aside, nothing is said
        EXPECT_EQ(r.err.find("P_Morvane.ini"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 6);
    }
    EXPECT_TRUE(fs::is_regular_file(userFolder() + "/P_Morvane.ini"));
    EXPECT_EQ(std::distance(fs::directory_iterator(programDir.path()), {}), 1);
}

TEST_F(ReadOnlyProgramFolderRun, TheSettingsBesideTheProgramAreTheStartingPoint) {
    // Fields 4 and 5 only: each line is a photo, four spaces and two values.
    std::string settings = "[Morvane_Setup_Value]\r\n";
    for (int n = 1; n <= 20; ++n) settings += "CamSetV_" + std::to_string(n) + "=" + (n == 4 || n == 5 ? "1" : "0") + "\r\n";
    std::ofstream(programDir.path() / "P_Morvane.ini", std::ios::binary) << settings;
    const Outcome reference = runProgram(MORVANE_CLI, {"-q", "-f", "4,5", kLog}, work.path());
    const Outcome r = runReadOnly({"-q", kLog}, (work.path() / "config").string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, reference.out);
    EXPECT_EQ(readAll(programDir.path() / "P_Morvane.ini"), settings);
    EXPECT_EQ(readAll(userFolder() + "/P_Morvane.ini"), settings);
}

// No configuration folder can be made ($XDG_CONFIG_HOME under a file): a run that needs no
// settings file does what it does in a folder of the user's own.
TEST_F(ReadOnlyProgramFolderRun, ARunThatNeedsNoSettingsFileNeverLooksForOne) {
    std::ofstream(work.path() / "a-file") << "x";
    const std::string noConfig = (work.path() / "a-file/config").string();
    const std::vector<std::vector<std::string>> runs = {
        {"-q", "-f", "4-5", kLog},
        {"-q", "--columns", "Lat,Lng", kLog},
        {"-q", "--no-extract", kLog},
        {"-q", "--convert", kLog},
        {"-q", "--check", kCheckLog},
        {"-q", "--format", "odm", "--offset", "0", kLog},
        {"-q", "--format", "pix4d", kCheckLog},
    };
    for (const auto& args : runs) {
        const fs::path refDir = work.path() / "reference";
        fs::create_directories(refDir);
        const Outcome reference = runProgram(MORVANE_CLI, args, refDir);
        const Outcome r = runReadOnly(args, noConfig);
        EXPECT_EQ(r.status, reference.status) << args[1] << ": " << r.err;
        EXPECT_EQ(r.out, reference.out) << args[1];
        EXPECT_EQ(r.err, reference.err) << args[1];
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(programDir.path()), {}), 1);
    // The run that needs them fails as it always has in a folder that takes no file.
    const Outcome r = runReadOnly({"-q", kLog}, noConfig);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "morvane: Unable to write to " + (programDir.path() / "P_Morvane.ini").string() + ".\n");
}

}  // namespace
}  // namespace morvane::testing
