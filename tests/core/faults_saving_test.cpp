// Faults of the platform while the output file and the settings file are written: a write
// that falls short, a read-only program folder, a file replaced by a folder, a process
// killed in the middle of a save. Each shows the message that the user sees and that no
// file written before was damaged.
#include <gtest/gtest.h>
#include <signal.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>

#include "core/survey/commands.h"
#include "core/failures.h"
#include "core/paths.h"
#include "core/platform/temporary_files.h"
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

void writeBytes(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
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

// A file system with no inode left (a small tmpfs, mounted in the child's own namespace):
// no temporary file can be made, so the saves fail and the old files stay whole, never
// rewritten in place.
class FullFileSystem : public SavingFaults {
protected:
    FullFileSystem() : mounts(testing::readOnlyMountWorks(folder.path().string())) {}
    // Mounts a tmpfs over the program folder, puts the two old files back in and uses up
    // every inode that is left.
    FaultSetup full() const {
        const std::string dir = folder.path().string();
        return [dir, this] {
            if (::unshare(CLONE_NEWNS) != 0 || ::mount("none", "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount("tmpfs", dir.c_str(), "tmpfs", 0, "nr_inodes=8,size=1m") != 0)
                return false;
            writeBytes(output(), kOldOutput);
            writeBytes(settings(), oldSettings());
            for (int i = 0; i < 100; ++i) {
                const std::string fill = dir + "/fill" + std::to_string(i);
                const int fd = ::open(fill.c_str(), O_WRONLY | O_CREAT, 0644);
                if (fd < 0) return errno == ENOSPC;
                ::close(fd);
            }
            return false;
        };
    }
    const bool mounts;
};

TEST_F(FullFileSystem, SaveFailsAndTheOldOutputStaysWhole) {
    if (!mounts) GTEST_SKIP() << "no mount namespace here";
    const auto message = failureInChild(full(), [&] {
        saveOutput(bigText('N'));
        if (readBytes(output()) != kOldOutput) throw Failure("the old output changed");
    });
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "Cannot create file " + output());
}

TEST_F(FullFileSystem, SettingsRepairFailsAndTheOldFileStaysWhole) {
    if (!mounts) GTEST_SKIP() << "no mount namespace here";
    const auto message = failureInChild(full(), [&] {
        try {
            SaveCamSetV(survey, 2, 1);
        } catch (const Failure&) {
            if (readBytes(settings()) != oldSettings()) throw Failure("the old settings changed");
            throw;
        }
    });
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "Unable to write to " + settings());
}

// A folder the user cannot write, holding a file the user can: the save fails and the file
// stays whole (a rewrite in place would be torn by a full disk or a kill).
TEST_F(SavingFaults, WritableOutputInAShutFolderIsNeverRewritten) {
    ::chmod(output().c_str(), 0666);
    const auto message = failureInChild(testing::readOnlyFolder(folder.path().string(), false), [&] { saveOutput(bigText('W')); });
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "Cannot create file " + output());
    expectFolderUnharmed();
}

// SIGINT, SIGTERM or SIGHUP in the middle of a long save: the process ends by the signal,
// the old file is whole and no temporary file is left beside it.
class SignalledSave : public SavingFaults, public ::testing::WithParamInterface<int> {};

TEST_P(SignalledSave, LeavesNoTemporaryAndTheOldFileWhole) {
    const std::string big = bigText('S');
    std::mt19937 random(2026 + GetParam());
    for (int round = 0; round < 6; ++round) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            for (;;) saveOutput(round % 2 ? big : kOldOutput), boxes.shown.clear();
        }
        ASSERT_GT(pid, 0);
        std::this_thread::sleep_for(std::chrono::microseconds(2000 + random() % 40000));
        ::kill(pid, GetParam());
        int status = 0;
        ASSERT_EQ(::waitpid(pid, &status, 0), pid);
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), GetParam());
        const std::string now = readBytes(output());
        ASSERT_TRUE(now == kOldOutput || now == big) << "round " << round << ": " << now.size() << " bytes";
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2) << "round " << round;
    }
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalledSave, ::testing::Values(SIGINT, SIGTERM, SIGHUP));

// Where the temporary file must have a name (no O_TMPFILE), the signal removes it.
TEST_F(SavingFaults, ASignalRemovesANamedTemporary) {
    const std::string temp = folder.dir() + ".P_Morvane.txt.1.0.tmp";
    const int code = testing::runInChild([&] {
        writeBytes(temp, "part");
        const TemporaryGuard guard(temp);
        ::raise(SIGTERM);
        return 0;
    });
    EXPECT_EQ(code, 100 + SIGTERM);
    EXPECT_FALSE(std::filesystem::exists(temp));
}

// What earlier runs left: only this target's own ".NAME.PID.N.tmp" of a process that is gone,
// owned by the user and older than an hour, is removed by the next save.
TEST_F(SavingFaults, TheNextSaveRemovesOnlyStaleTemporariesOfItsTarget) {
    const pid_t gone = ::fork();
    if (gone == 0) ::_exit(0);
    ::waitpid(gone, nullptr, 0);
    const std::string dead = std::to_string(gone), alive = std::to_string(::getppid());
    const auto age = [](const std::filesystem::path& p, int seconds) {
        const timeval times[2] = {{std::time(nullptr) - seconds, 0}, {std::time(nullptr) - seconds, 0}};
        ::utimes(p.c_str(), times);
    };
    const std::string stale = ".P_Morvane.txt." + dead + ".3.tmp";
    struct Kept {
        std::string name;
        int ageSeconds;
    };
    const Kept kept[] = {
        {".P_Morvane.txt." + dead + ".4.tmp", 600},       // young
        {".P_Morvane.txt." + alive + ".5.tmp", 7200},     // its process runs
        {".P_Morvane.ini." + dead + ".6.tmp", 7200},      // another target's
        {".P_Morvane.txt." + dead + ".x.tmp", 7200},      // not the form
        {".P_Morvane.txt." + dead + ".7.tmp.keep", 7200},  // not the form
        {"P_Morvane.txt." + dead + ".8.tmp", 7200},       // not hidden
    };
    age(folder.write(stale, "old part"), 7200);
    for (const Kept& k : kept) age(folder.write(k.name, "x"), k.ageSeconds);
    const std::string notOurs = ".P_Morvane.txt." + dead + ".9.tmp";
    age(folder.write(notOurs, "x"), 7200);
    ::chown((folder.path() / notOurs).c_str(), testing::kNobody, testing::kNobody);
    const bool canChown = ::geteuid() == 0;

    saveOutput("new\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder.path() / stale));
    for (const Kept& k : kept) EXPECT_TRUE(std::filesystem::exists(folder.path() / k.name)) << k.name;
    if (canChown) {
        EXPECT_TRUE(std::filesystem::exists(folder.path() / notOurs));
    }
    EXPECT_EQ(readBytes(output()), "new\r\n");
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
