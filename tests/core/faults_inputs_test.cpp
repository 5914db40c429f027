// Bad inputs along the whole road of a survey: choose the log, fast read, extract, pair,
// save. Whatever the log and the folder hold, every command ends, the saved file is the
// working text byte for byte, and the counts are those of the bytes.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <random>
#include <string>

#include "core/survey/commands.h"
#include "core/failures.h"
#include "core/paths.h"
#include "core/platform/codec.h"
#include "core/platform/native_path.h"
#include "core/platform/private_profile.h"
#include "core/survey/settings_store.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/references.h"

namespace morvane {
namespace {

using testing::readBytes;
using testing::ScriptedBoxes;
using testing::TempFolder;

std::string randomBytes(size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::string s(n, '\0');
    for (char& c : s) c = static_cast<char>(random());
    return s;
}

struct InputCase {
    const char* name;
    std::string folder;  // UTF-8, under the test's folder
    std::string logName;  // UTF-8
    std::string log;
    std::vector<std::string> photos;  // UTF-8 names (or raw bytes)
    std::optional<std::string> panel0;  // after the fast read, where it is known
    std::optional<std::string> saved;   // the output file at the end, where it is known
};

class BadInputs : public ::testing::TestWithParam<InputCase> {};

TEST_P(BadInputs, TheWholeSurveyEndsAndSavesWhatItShows) {
    const InputCase& c = GetParam();
    TempFolder tmp;
    const std::filesystem::path dir = tmp.mkdir(c.folder);
    const std::filesystem::path log = dir / c.logName;
    tmp.write((std::filesystem::path(c.folder) / c.logName).string(), c.log);
    for (const auto& p : c.photos) tmp.write((std::filesystem::path(c.folder) / p).string(), "jpeg");

    Survey survey;
    survey.ExeDir = tmp.mkdir("程序 目录").string();
    LoadCamSetV(survey);
    MemoryScreen screen;
    ScriptedBoxes boxes;
    boxes.choose(log.string());
    chooseLog(survey, screen, boxes);
    EXPECT_EQ(survey.PhotoCount, static_cast<int32_t>(c.photos.size()));
    fastRead(survey, screen, "CAM");
    if (c.panel0) {
        EXPECT_EQ(screen.status()[0].text, *c.panel0);
    }
    extractPos(survey, screen);
    addPhotoNames(survey, screen);
    saveResult(survey, screen, boxes);
    const std::string saved = readBytes(outputFilePath(survey.ExeDir));
    EXPECT_EQ(saved, screen.memo().text());
    if (c.saved) {
        EXPECT_EQ(saved, *c.saved);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BadInputs,
    ::testing::Values(
        InputCase{"EmptyLog", "f", "empty.log", "", {"P1.jpg"}, "0/0", ""},
        InputCase{"BinaryLog", "f", "binary.log", randomBytes(1 << 20, 7), {"P1.jpg", "P2.jpg"}, std::nullopt, std::nullopt},
        InputCase{"NulBytes", "f", "nul.log", std::string("CAM,1,2,3,4,5\0,6\nCAM\0,1\n", 24), {"P1.jpg", "P2.jpg"},
                  "2/2", "P1.jpg    5,6,\r\nP2.jpg    \r\n"},
        InputCase{"LoneCrs", "f", "cr.log", "\rCAM,1,2,3,4,5\r,6\r\r\n\r\r", {"P1.jpg"}, "2/1", "P1.jpg    5,6,\r\n"},
        InputCase{"InvalidCodePageBytesInLines", "f", "bad.log", "CAM,1,2,3,4,\xFF\x81,\x80\n", {"\xE7\x85\xA7.jpg"},
                  "1/1", "\xD5\xD5.jpg    \xFF\x81,\x80,\r\n"},
        InputCase{"ChineseAndSpacesInPaths", "航测 数据/第 1 架次", "飞行 日志.log", "CAM,1,2,3,4,5,6,7\n",
                  {"照片 01.jpg"}, "1/1", "\xD5\xD5\xC6\xAC 01.jpg    5,6,7,\r\n"},
        // Names that code page 936 cannot hold show as "?": a Hangul name, and a Linux name that
        // is not UTF-8 at all.
        InputCase{"NamesOutsideTheCodePage", "f", "f.log", "CAM,1,2,3,4,5\n", {"\xED\x95\x9C.jpg", "\xFF.jpg"},
                  "1/1", "?.jpg    5,\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

// Regression (found by fuzz_private_profile): a settings file whose last line ends in a lone
// CR. The new key's line must complete that line end, not add a CR of its own, or the line
// reads differently afterwards: here the section, found before the write, was lost after it.
TEST(BadSettingsFiles, LastLineEndingInALoneCrKeepsItsMeaning) {
    TempFolder tmp;
    const std::string ini = tmp.write("P_Morvane.ini", "\n[Morvane_Setup_Value\r").string();
    ASSERT_TRUE(writePrivateProfileString("Morvane_Setup_Value", "CamSetV_20", "1", ini));
    EXPECT_EQ(getPrivateProfileString("Morvane_Setup_Value", "CamSetV_20", "NULL", ini), "1");
    EXPECT_EQ(readBytes(ini), "\n[Morvane_Setup_Value\r\nCamSetV_20=1\r\n");
}

}  // namespace
}  // namespace morvane
