// The program's own path, read from a link as the system keeps /proc/self/exe. When it
// cannot be read the folder is unknown: a failure that says why, never "" (which would put
// the settings file at "/P_Morvane.ini").
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/error_texts.h"
#include "core/failures.h"
#include "core/paths.h"
#include "core/platform/program_folder.h"
#include "tests/support/temp_folder.h"

namespace morvane {
namespace {

using testing::TempFolder;

TEST(ProgramFolder, ComesFromTheLinksFullPath) {
    TempFolder tmp;
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/morvane/bin/morvane", "/opt/morvane/bin"},
        {"/opt/jörg 😀/morvane", "/opt/jörg 😀"},
        {"/morvane", "/"},  // a program that really stands in the root keeps it
    };
    for (const auto& [target, folder] : cases) {
        std::filesystem::remove(tmp.path() / "exe");
        std::filesystem::create_symlink(target, tmp.path() / "exe");
        EXPECT_EQ(programFilePath(tmp.dir() + "exe"), target);
        EXPECT_EQ(extractFileDir(programFilePath(tmp.dir() + "exe")), folder);
    }
    // The running test itself, through the system's own link.
    EXPECT_TRUE(std::filesystem::exists(programFilePath()));
}

struct UnknownCase {
    const char* name;
    std::string reasonEnd;
};

class UnknownProgramFolder : public ::testing::TestWithParam<UnknownCase> {};

TEST_P(UnknownProgramFolder, IsAFailureThatSaysWhy) {
    TempFolder tmp;
    tmp.write("plain");
    std::filesystem::create_symlink("morvane", tmp.path() / "relative");
    const std::string link = tmp.dir() + GetParam().name;
    try {
        const std::string path = programFilePath(link);
        FAIL() << "gave " << path;
    } catch (const EProgramFolderError& e) {
        EXPECT_EQ(e.commandLineMessage(), std::string(kNoProgramFolder) + link + GetParam().reasonEnd);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, UnknownProgramFolder,
                         ::testing::Values(UnknownCase{"missing", ": No such file or directory"},
                                           UnknownCase{"plain", ": Invalid argument"},
                                           UnknownCase{"relative", ": no full path (morvane)"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane
