#include <gtest/gtest.h>

#include "core/paths.h"

namespace morvane {
namespace {

struct PathCase {
    const char* name;
    std::string path;
    std::string filePath;  // extractFilePath
    std::string fileDir;   // extractFileDir
};

class FolderRules : public ::testing::TestWithParam<PathCase> {};

TEST_P(FolderRules, CutAtTheLastSeparator) {
    EXPECT_EQ(extractFilePath(GetParam().path), GetParam().filePath);
    EXPECT_EQ(extractFileDir(GetParam().path), GetParam().fileDir);
}

INSTANTIATE_TEST_SUITE_P(
    Table, FolderRules,
    ::testing::Values(
        PathCase{"Log", "/data/flight.log", "/data/", "/data"},
        PathCase{"Program", "/opt/tools/conv", "/opt/tools/", "/opt/tools"},
        PathCase{"AtRoot", "/conv", "/", "/"}, PathCase{"RootAlone", "/", "/", "/"},
        PathCase{"NoSeparator", "flight.log", "", ""}, PathCase{"Empty", "", "", ""},
        PathCase{"TrailingSeparator", "/data/", "/data/", "/data"},
        PathCase{"Relative", "a/b.log", "a/", "a"},
        // "航测" in code page 936: a pair's bytes are never taken for a separator.
        PathCase{"ChineseFolder", "/\xBA\xBD\xB2\xE2/f.log", "/\xBA\xBD\xB2\xE2/", "/\xBA\xBD\xB2\xE2"},
        // A trail byte may be 0x5C (the backslash) or 0x7C; with "/" as separator neither counts.
        PathCase{"TrailBackslash", "/\x81\x5C/f", "/\x81\x5C/", "/\x81\x5C"},
        // Regression: a byte of the lead range just before "/" (a folder name that ends in a
        // byte that forms no character) took the "/" as its trail, so the folder was lost.
        // "/" is below every trail byte and always separates.
        PathCase{"LoneLeadBeforeSeparator", "/x\xCD/flight.log", "/x\xCD/", "/x\xCD"},
        PathCase{"LoneLeadBeforeLastSeparator", "/a/\xFE/b", "/a/\xFE/", "/a/\xFE"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(FolderRules, OutputAndSettingsSitBesideTheProgram) {
    EXPECT_EQ(outputFilePath("/opt/m"), "/opt/m/P_Morvane.txt");
    EXPECT_EQ(settingsFilePath("/opt/m"), "/opt/m/P_Morvane.ini");
}

}  // namespace
}  // namespace morvane
