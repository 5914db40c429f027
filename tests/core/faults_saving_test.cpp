// Faults of the platform while the output file and the settings file are written: a write
// that falls short, a read-only program folder, a file replaced by a folder, a process
// killed in the middle of a save. Each shows the message that the user sees and that no
// file written before was damaged.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "core/survey/commands.h"
#include "core/failures.h"
#include "core/paths.h"
#include "core/survey/settings_store.h"
#include "tests/support/faults_child.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/references.h"

namespace morvane {
namespace {

using testing::failureInChild;
using testing::FaultSetup;
using testing::readBytes;
using testing::ScriptedBoxes;
using testing::TempFolder;

// A survey's worth of output: many megabytes, so that a short write stops part way.
std::string bigText(char tag) {
    std::string t;
    for (int i = 0; t.size() < (3u << 20); ++i)
        t += std::string(1, tag) + "IMG_" + std::to_string(i) + ".jpg    30.1234567,120.7654321,88.5,\r\n";
    return t;
}

const std::string kOldOutput = "P1    f5,f6,f7,\r\nP2    f5,f6,f7,\r\n";
// A complete settings file whose values differ from the defaults, so that a repair shows.
std::string oldSettings() {
    std::string s = "[Morvane_Setup_Value]\r\n";
    for (int n = 1; n <= 20; ++n) s += "CamSetV_" + std::to_string(n) + "=" + (n % 2 ? "1" : "0") + "\r\n";
    return s;
}

class SavingFaults : public ::testing::Test {
protected:
    SavingFaults() {
        survey.ExeDir = folder.path().string();
        folder.write("P_Morvane.txt", kOldOutput);
        folder.write("P_Morvane.ini", oldSettings());
    }
    ~SavingFaults() override { ::chmod(folder.path().c_str(), 0755); }

    std::string output() const { return outputFilePath(survey.ExeDir); }
    std::string settings() const { return settingsFilePath(survey.ExeDir); }

    // The program folder holds the two files as they were, and nothing else.
    void expectFolderUnharmed() const {
        EXPECT_EQ(readBytes(output()), kOldOutput);
        EXPECT_EQ(readBytes(settings()), oldSettings());
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
    }

    void saveOutput(const std::string& text) {
        screen.memo().setText(text);
        saveResult(survey, screen, boxes);
    }

    TempFolder folder;
    Survey survey;
    MemoryScreen screen;
    ScriptedBoxes boxes;
};

TEST_F(SavingFaults, ShortWriteOfTheOutputIsAStreamWriteError) {
    const auto message = failureInChild(testing::fileSizeLimit(4096), [&] {
        saveOutput(bigText('A'));
        if (!boxes.shown.empty()) throw Failure("confirmed");
    });
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "Stream write error");
    expectFolderUnharmed();
}

TEST_F(SavingFaults, ShortWriteOfTheSettingsIsUnableToWrite) {
    const auto message = failureInChild(testing::fileSizeLimit(64), [&] { SaveCamSetV(survey, 2, 1); });
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "Unable to write to " + settings());
    expectFolderUnharmed();
}

class ReadOnlyProgramFolder : public SavingFaults {
protected:
    ReadOnlyProgramFolder() : realMount(testing::readOnlyMountWorks(folder.path().string())) {
        if (!realMount) std::cerr << "no mount namespace here: the read-only folder is a folder without write bits\n";
    }
    FaultSetup readOnly() const { return testing::readOnlyFolder(folder.path().string(), realMount); }
    const bool realMount;
};

TEST_F(ReadOnlyProgramFolder, SaveCannotCreateTheFile) {
    const auto message = failureInChild(readOnly(), [&] { saveOutput("new\r\n"); });
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "Cannot create file " + output());
    expectFolderUnharmed();
}

TEST_F(ReadOnlyProgramFolder, SettingsSaveIsUnableToWrite) {
    const auto message = failureInChild(readOnly(), [&] { SaveCamSetV(survey, 1, 0); });
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "Unable to write to " + settings());
    expectFolderUnharmed();
}

TEST_F(ReadOnlyProgramFolder, CompleteSettingsLoadWithoutAWrite) {
    const auto message = failureInChild(readOnly(), [&] {
        LoadCamSetV(survey);
        for (int n = 1; n <= 20; ++n)
            if (survey.CamSetV[n] != n % 2) throw Failure("flag " + std::to_string(n));
    });
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "");
    expectFolderUnharmed();
}

TEST_F(ReadOnlyProgramFolder, FirstStartWithoutSettingsFailsAtFlagOne) {
    std::filesystem::remove(settings());
    const auto message = failureInChild(readOnly(), [&] {
        try {
            LoadCamSetV(survey);
        } catch (const Failure& f) {
            for (int n = 1; n <= 20; ++n)
                if (survey.CamSetV[n] != 0) throw Failure("flag " + std::to_string(n));
            throw;
        }
    });
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "Unable to write to " + settings());
    EXPECT_FALSE(std::filesystem::exists(settings()));
    EXPECT_EQ(readBytes(output()), kOldOutput);
}

// The settings file or the output file turned into a folder holding a file of its own: the
// folder and what it holds stay, and the message names the file.
TEST_F(SavingFaults, SettingsFileReplacedByAFolder) {
    std::filesystem::remove(settings());
    folder.mkdir("P_Morvane.ini");
    folder.write("P_Morvane.ini/keep", "kept");
    survey.CamSetV[7] = 5;
    try {
        LoadCamSetV(survey);
        FAIL() << "the load went through";
    } catch (const EIniFileException& e) {
        EXPECT_EQ(e.message(), "Unable to write to " + settings());
    }
    // Flag 1 holds its default; the load ended there and never reached flag 7.
    EXPECT_EQ(survey.CamSetV[1], 0);
    EXPECT_EQ(survey.CamSetV[7], 5);
    EXPECT_THROW(SaveCamSetV(survey, 5, 1), EIniFileException);
    EXPECT_EQ(readBytes(folder.path() / "P_Morvane.ini/keep"), "kept");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
}

TEST_F(SavingFaults, OutputFileReplacedByAFolder) {
    std::filesystem::remove(output());
    folder.mkdir("P_Morvane.txt");
    folder.write("P_Morvane.txt/keep", "kept");
    try {
        saveOutput("new\r\n");
        FAIL() << "the save went through";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.message(), "Cannot create file " + output());
    }
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(readBytes(folder.path() / "P_Morvane.txt/keep"), "kept");
    EXPECT_EQ(readBytes(settings()), oldSettings());
}

// A child saves two contents of a few megabytes by turns, and is killed with SIGKILL at
// random moments: after every kill the file holds one of the two whole.
TEST_F(SavingFaults, KilledSaveLeavesTheOldFileOrTheNew) {
    const std::string a = bigText('A');
    const std::string b = bigText('B');
    saveOutput(a);
    // A fixed seed: the kill times are the same in every run, and a failing round names its
    // own, so that it can be tried again.
    std::mt19937 random(1117);
    int sawA = 0, sawB = 0;
    for (int round = 0; round < 25; ++round) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (bool second = round % 2 != 0;; second = !second) {
                screen.memo().setText(second ? b : a);
                saveResult(survey, screen, boxes);
                boxes.shown.clear();
            }
        }
        ASSERT_GT(pid, 0);
        const auto delay = std::chrono::microseconds(random() % 60000);
        SCOPED_TRACE("killed after " + std::to_string(delay.count()) + " us");
        std::this_thread::sleep_for(delay);
        ::kill(pid, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
        const std::string now = readBytes(output());
        ASSERT_TRUE(now == a || now == b) << "round " << round << ": " << now.size() << " bytes, a mix";
        (now == a ? sawA : sawB)++;
    }
    // A save killed before its rename leaves its temporary file behind, never the target.
    const auto entries = std::distance(std::filesystem::directory_iterator(folder.path()), {});
    std::cerr << "after the kills: " << sawA << " times the one content, " << sawB << " times the other; "
              << entries - 2 << " temporary files left beside\n";
}

}  // namespace
}  // namespace morvane
