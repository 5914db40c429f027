// "另存为": the proposed name, the paths it refuses, and the save itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "core/failures.h"
#include "core/platform/codec.h"
#include "core/survey/save_as.h"
#include "core/texts.h"
#include "tests/support/file_bytes.h"
#include "tests/support/references.h"
#include "tests/support/temp_folder.h"

namespace morvane {
namespace {

using testing::ScriptedBoxes;
using testing::TempFolder;

class SaveAs : public ::testing::Test {
protected:
    void chooseLog(const std::string& name) {
        survey.LogDir = folder.dir();
        survey.LogFileName = folder.dir() + name;
        folder.write(name, "CAM, 1\r\n");
    }
    TempFolder folder;
    Survey survey;
};

TEST_F(SaveAs, ProposesTheLogsFolderAndName) {
    survey.ExeDir = "/opt/morvane";
    EXPECT_EQ(proposedSaveAsPath(survey, ""), "/opt/morvane/P_Morvane_pos.txt");
    // A program folder that takes no file: where 存盘 saves instead.
    survey.FilesDir = "/home/u/.config/morvane";
    EXPECT_EQ(proposedSaveAsPath(survey, ""), "/home/u/.config/morvane/P_Morvane_pos.txt");
    survey.LogFileName = "/data/f1/flight.2.log";
    survey.LogDir = "/data/f1/";
    EXPECT_EQ(proposedSaveAsPath(survey, ""), "/data/f1/flight.2_pos.txt");
    EXPECT_EQ(proposedSaveAsPath(survey, "/elsewhere"), "/elsewhere/flight.2_pos.txt");
    survey.LogFileName = "/data/f1/LOG";
    EXPECT_EQ(proposedSaveAsPath(survey, "/elsewhere/"), "/elsewhere/LOG_pos.txt");
    survey.LogFileName = "/data/f1/.log";
    EXPECT_EQ(proposedSaveAsPath(survey, ""), "/data/f1/.log_pos.txt");
}

TEST_F(SaveAs, RefusesTheLogAndItsPhotos) {
    chooseLog("flight.log");
    folder.write("IMG_1.JPG", "jpeg");
    folder.mkdir("sub");
    const std::string dir = folder.dir();
    for (const std::string& path : {dir + "flight.log", dir + "./flight.log", dir + "sub/../flight.log"})
        EXPECT_EQ(cp936ToUtf8(saveAsRefusal(survey, path).value_or("none")), "不能存到日志文件本身：" + path) << path;
    for (const std::string& path : {dir + "IMG_1.JPG", dir + "new.jpg", dir + "sub/../IMG_1.JPG"})
        EXPECT_EQ(cp936ToUtf8(saveAsRefusal(survey, path).value_or("none")), "不能存到照片上：" + path) << path;
    // A link to a photo under another name is that photo.
    ASSERT_EQ(::symlink((dir + "IMG_1.JPG").c_str(), (dir + "link.txt").c_str()), 0);
    EXPECT_TRUE(saveAsRefusal(survey, dir + "link.txt"));
    // Anything else may be written: beside the log, or a photo's name in another folder.
    EXPECT_FALSE(saveAsRefusal(survey, dir + "flight_pos.txt"));
    EXPECT_FALSE(saveAsRefusal(survey, dir + "sub/IMG_1.JPG"));
    EXPECT_FALSE(saveAsRefusal(survey, dir + "flight.log.txt"));
}

// The same rule as every output: the settings file and the program are inputs too, and a
// hard link to the log is the log, named beside the path that was chosen.
TEST_F(SaveAs, RefusesTheSettingsFileTheProgramAndAHardLinkToTheLog) {
    folder.mkdir("prog");
    survey.ExeDir = folder.dir() + "prog";
    folder.write("prog/P_Morvane.ini", "[Morvane_Setup_Value]\r\n");
    EXPECT_TRUE(saveAsRefusal(survey, survey.ExeDir + "/P_Morvane.ini")) << "no log chosen yet";
    chooseLog("flight.log");
    EXPECT_EQ(cp936ToUtf8(saveAsRefusal(survey, survey.ExeDir + "/P_Morvane.ini").value_or("none")),
              "不能存到设置文件上：" + survey.ExeDir + "/P_Morvane.ini");
    ASSERT_EQ(::link((folder.dir() + "flight.log").c_str(), (folder.dir() + "other.txt").c_str()), 0);
    EXPECT_EQ(cp936ToUtf8(saveAsRefusal(survey, folder.dir() + "other.txt").value_or("none")),
              "不能存到日志文件本身：" + folder.dir() + "other.txt\r\n" + folder.dir() + "flight.log");
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    EXPECT_EQ(cp936ToUtf8(saveAsRefusal(survey, self).value_or("none")), "不能存到程序文件上：" + std::string(self));
}

TEST_F(SaveAs, WritesTheBytesAndConfirms) {
    ScriptedBoxes boxes;
    const std::string path = folder.dir() + "out_pos.txt";
    folder.write("out_pos.txt", "an older, longer content\r\n");
    const std::string bytes("P1    a,\r\nP2    \xD6\xD0,", 17);
    saveWorkingTextAs(path, bytes, boxes);
    EXPECT_EQ(testing::readBytes(path), bytes);
    ASSERT_EQ(boxes.shown.size(), 1u);
    EXPECT_EQ(boxes.shown[0].text, texts::savedPrefix() + path);
    EXPECT_EQ(boxes.shown[0].caption, texts::hintCaption());
}

TEST_F(SaveAs, AFolderThatCannotHoldTheFileGivesTheSaveFailure) {
    // A folder that is a plain file refuses a new file, root or not.
    folder.write("plain", "x");
    ScriptedBoxes boxes;
    const std::string path = folder.dir() + "plain/x_pos.txt";
    try {
        saveWorkingTextAs(path, "x", boxes);
        ADD_FAILURE() << "no failure";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.message(), "Cannot create file " + path);
    }
    EXPECT_TRUE(boxes.shown.empty());
}

}  // namespace
}  // namespace morvane
