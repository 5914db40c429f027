// The folder of P_Morvane.ini and P_Morvane.txt: beside the program while its folder can
// take a file, else the user's configuration folder, the settings beside the program copied
// there once and never written; when neither folder can take a file, the program folder's
// errors stand.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/survey/commands.h"
#include "core/error_texts.h"
#include "core/survey/files_folder.h"
#include "core/paths.h"
#include "core/platform/settings_folder.h"
#include "core/survey/settings_store.h"
#include "core/texts.h"
#include "tests/support/faults_child.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/references.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::failureInChild;
using testing::readBytes;
using testing::ScriptedBoxes;
using testing::TempFolder;

size_t entries(const fs::path& dir) { return static_cast<size_t>(std::distance(fs::directory_iterator(dir), {})); }

// Settings whose values differ from the defaults, so that a copy shows as these values.
std::string ownSettings() {
    std::string s = "[Morvane_Setup_Value]\r\n";
    for (int n = 1; n <= 20; ++n) s += "CamSetV_" + std::to_string(n) + "=" + (n % 3 ? "0" : "1") + "\r\n";
    return s;
}

void require(bool ok, const std::string& what) {
    if (!ok) throw Failure(what);
}

class FilesFolderTest : public ::testing::Test {
protected:
    FilesFolderTest() : realMount(testing::readOnlyMountWorks(program.path().string())) {
        // As "nobody" (no mount namespace here) the user's folder must be reachable.
        ::chmod(home.path().c_str(), 0777);
    }
    ~FilesFolderTest() override { ::chmod(program.path().c_str(), 0755); }

    std::string exeDir() const { return program.path().string(); }
    std::string configHome() const { return (home.path() / "config").string(); }
    std::string userFolder() const { return configHome() + "/morvane"; }
    testing::FaultSetup readOnly() const { return testing::readOnlyFolder(exeDir(), realMount); }

    // One start of the window as FormCreate makes it, then 存盘 of text; throws what fails.
    void startAndSave(ScriptedBoxes& boxes, const std::string& text) const {
        Survey survey;
        survey.ExeDir = exeDir();
        const std::optional<std::string> note = chooseSurveyFilesFolder(survey, configHome());
        LoadCamSetV(survey);
        if (note) boxes.messageBox(*note, texts::hintCaption(), MB_OK);
        MemoryScreen screen;
        screen.memo().setText(text);
        saveResult(survey, screen, boxes);
    }

    TempFolder program, home;
    const bool realMount;
};

TEST_F(FilesFolderTest, AWritableProgramFolderKeepsBothFilesAndTheProbeLeavesNothing) {
    EXPECT_TRUE(canCreateFileIn(exeDir()));
    EXPECT_EQ(entries(program.path()), 0u);
    ScriptedBoxes boxes;
    startAndSave(boxes, "P1    1,\r\n");
    EXPECT_EQ(readBytes(outputFilePath(exeDir())), "P1    1,\r\n");
    EXPECT_TRUE(fs::exists(settingsFilePath(exeDir())));
    EXPECT_FALSE(fs::exists(configHome()));
    ASSERT_EQ(boxes.shown.size(), 1u);  // the save's confirmation only
    EXPECT_EQ(boxes.shown[0].text, texts::savedPrefix() + outputFilePath(exeDir()));
}

TEST_F(FilesFolderTest, AReadOnlyProgramFolderTakesNoFile) {
    const auto message = failureInChild(readOnly(), [&] { require(!canCreateFileIn(exeDir()), "a file could be made"); });
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "");
    EXPECT_FALSE(canCreateFileIn((program.path() / "no-such-folder").string()));
}

// First start without settings anywhere, 存盘, then a second start: everything lands in the
// user's folder, the box names it at the first start only.
TEST_F(FilesFolderTest, FirstStartAndSaveGoToTheUserFolderAndTheBoxComesOnce) {
    const auto message = failureInChild(readOnly(), [&] {
        ScriptedBoxes first;
        startAndSave(first, "P1    1,\r\n");
        require(first.shown.size() == 2, "first start: " + std::to_string(first.shown.size()) + " boxes");
        require(first.shown[0].text == texts::filesFolderNote(userFolder()), "note: " + first.shown[0].text);
        require(first.shown[0].caption == texts::hintCaption(), "caption");
        require(first.shown[1].text == texts::savedPrefix() + outputFilePath(userFolder()), "saved: " + first.shown[1].text);
        ScriptedBoxes second;
        startAndSave(second, "P2    2,\r\n");
        require(second.shown.size() == 1, "second start: " + std::to_string(second.shown.size()) + " boxes");
    });
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "");
    EXPECT_EQ(entries(program.path()), 0u);
    EXPECT_EQ(readBytes(outputFilePath(userFolder())), "P2    2,\r\n");
    EXPECT_NE(readBytes(settingsFilePath(userFolder())).find("CamSetV_20=0"), std::string::npos);
    EXPECT_EQ(fs::status(userFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
}

// The settings beside the program are the starting point, copied once: the copy's later
// changes stay, and the file beside the program is never written.
TEST_F(FilesFolderTest, SettingsBesideTheProgramAreCopiedOnceAndNeverWritten) {
    program.write("P_Morvane.ini", ownSettings());
    const auto message = failureInChild(readOnly(), [&] {
        Survey survey;
        survey.ExeDir = exeDir();
        require(chooseSurveyFilesFolder(survey, configHome()).has_value(), "no note at the first start");
        require(survey.filesDir() == userFolder(), "folder " + survey.filesDir());
        LoadCamSetV(survey);
        for (int n = 1; n <= 20; ++n) require(survey.CamSetV[n] == (n % 3 ? 0 : 1), "flag " + std::to_string(n));
        SaveCamSetV(survey, 1, 1);
        Survey again;
        again.ExeDir = exeDir();
        require(!chooseSurveyFilesFolder(again, configHome()), "a note at the second start");
        LoadCamSetV(again);
        require(again.CamSetV[1] == 1, "the copy was made again");
    });
    ASSERT_TRUE(message);
    EXPECT_EQ(*message, "");
    EXPECT_EQ(readBytes(settingsFilePath(exeDir())), ownSettings());
    EXPECT_EQ(entries(program.path()), 1u);
    EXPECT_NE(readBytes(settingsFilePath(userFolder())).find("CamSetV_1=1\r\n"), std::string::npos);
}

// No user folder can be made either (its parent is a file, or none is known): the program
// folder stands, with the errors of a folder that takes no file.
TEST_F(FilesFolderTest, WhenNeitherFolderTakesAFileTheProgramFolderErrorsStand) {
    home.write("config", "a file, not a folder");
    for (const std::string& configHomeGiven : {configHome(), std::string()}) {
        const auto load = failureInChild(readOnly(), [&] {
            Survey survey;
            survey.ExeDir = exeDir();
            require(!chooseSurveyFilesFolder(survey, configHomeGiven), "a note");
            require(survey.filesDir() == exeDir(), "folder " + survey.filesDir());
            LoadCamSetV(survey);
        });
        ASSERT_TRUE(load);
        EXPECT_EQ(*load, std::string(kUnableToWriteTo) + settingsFilePath(exeDir()));
        const auto save = failureInChild(readOnly(), [&] {
            Survey survey;
            survey.ExeDir = exeDir();
            survey.FilesDir = chooseFilesFolder(exeDir(), configHomeGiven).dir;
            MemoryScreen screen;
            ScriptedBoxes boxes;
            saveResult(survey, screen, boxes);
        });
        ASSERT_TRUE(save);
        EXPECT_EQ(*save, std::string(kCannotCreateFile) + outputFilePath(exeDir()));
    }
    EXPECT_EQ(entries(program.path()), 0u);
}

// $XDG_CONFIG_HOME counts only as a full path; else $HOME/.config.
TEST(UserConfigHome, FollowsTheBaseDirectoryRules) {
    struct Case {
        const char* xdg;
        const char* home;
        std::string expected;
    };
    const Case cases[] = {
        {"/x/conf", "/home/u", "/x/conf"},
        {"relative/conf", "/home/u", "/home/u/.config"},
        {"", "/home/u", "/home/u/.config"},
        {nullptr, "/home/u", "/home/u/.config"},
    };
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    const char* oldHome = std::getenv("HOME");
    const std::string keptXdg = oldXdg ? oldXdg : "", keptHome = oldHome ? oldHome : "";
    for (const Case& c : cases) {
        if (c.xdg) ::setenv("XDG_CONFIG_HOME", c.xdg, 1); else ::unsetenv("XDG_CONFIG_HOME");
        ::setenv("HOME", c.home, 1);
        EXPECT_EQ(userConfigHome(), c.expected) << (c.xdg ? c.xdg : "(unset)");
    }
    if (oldXdg) ::setenv("XDG_CONFIG_HOME", keptXdg.c_str(), 1); else ::unsetenv("XDG_CONFIG_HOME");
    if (oldHome) ::setenv("HOME", keptHome.c_str(), 1); else ::unsetenv("HOME");
}

}  // namespace
}  // namespace morvane
