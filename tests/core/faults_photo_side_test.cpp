// Faults of the photo side: a photo folder that is missing or cannot be listed is no empty
// folder, and a photo name with CR or LF would split its line. 加照片 and the check fail,
// naming the folder or the photos, and change nothing; the census still counts 0.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/check/flight_check.h"
#include "core/survey/commands.h"
#include "core/failures.h"
#include "core/flightlog/message_format.h"
#include "core/survey/photo_census.h"
#include "tests/support/child_process.h"
#include "tests/support/temp_folder.h"
#include "tests/support/references.h"

namespace morvane {
namespace {

using testing::runInChild;
using testing::TempFolder;

// What a photo side command does with LogDir: 0 when it failed with expected as its message
// and left the working text as it was.
using PhotoCommand = std::function<void(Survey&, MemoryScreen&)>;

struct CommandRow {
    const char* name;
    PhotoCommand run;
};

const CommandRow kCommands[] = {
    {"AddPhotos", [](Survey& s, MemoryScreen& screen) { addPhotoNames(s, screen); }},
    {"Check",
     [](Survey& s, MemoryScreen&) {
         s.LogFormats.define(*parseFmtLine("FMT, 136, 43, CAM, QIHLLeeeccC, TimeUS,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,Roll,Pitch,Yaw"));
         s.ReadLines = "CAM, 60000000, 200000000, 2300, 30.3, 100.0, 572.2, 200.7, 571.6, -3.8, 3.8, 272.3\r\n";
         check::checkFlight(s, {});
     }},
};

class PhotoSide : public ::testing::TestWithParam<CommandRow> {
protected:
    // Runs the command in a child (as "nobody" when asked, so that modes bind root too): 0
    // when it failed with expected and left the working text as it was.
    int failsWith(const std::string& logDir, const std::string& expected, bool unprivileged = false) {
        return runInChild(
            [&] {
                Survey survey;
                survey.LogDir = logDir;
                MemoryScreen screen;
                screen.memo().setText("a\r\nb\r\n");
                try {
                    GetParam().run(survey, screen);
                    return 1;
                } catch (const Failure& f) {
                    if (f.commandLineMessage() != expected) return 2;
                }
                return screen.memo().text() == "a\r\nb\r\n" ? 0 : 3;
            },
            unprivileged);
    }
    TempFolder tmp;
};

TEST_P(PhotoSide, AMissingFolderFailsNamingIt) {
    EXPECT_EQ(failsWith(tmp.dir() + "missing/", "Cannot list the photo folder " + tmp.dir() + "missing"), 0);
}

TEST_P(PhotoSide, AFolderThatCannotBeReadFailsNamingIt) {
    const auto dir = tmp.mkdir("shut");
    tmp.write("shut/P1.jpg", "jpeg");
    ::chmod(tmp.path().c_str(), 0755);
    ::chmod(dir.c_str(), 0311);  // entered, never listed
    EXPECT_EQ(failsWith(dir.string() + "/", "Cannot list the photo folder " + dir.string(), true), 0);
    // The census counts it as empty, as it always has.
    EXPECT_EQ(runInChild([&] { return takePhotoCensus(dir.string() + "/").count; }, true), 0);
    ::chmod(dir.c_str(), 0755);
}

TEST_P(PhotoSide, PhotoNamesWithALineBreakAreRefusedByName) {
    tmp.write("P1.jpg", "jpeg");
    tmp.write("DSC\n00005.JPG", "jpeg");
    tmp.write("DSC\r00006.jpg", "jpeg");
    EXPECT_EQ(failsWith(tmp.dir(), "Photo names with a line break cannot stand in a line: DSC\\n00005.JPG, DSC\\r00006.jpg"), 0);
}

INSTANTIATE_TEST_SUITE_P(Commands, PhotoSide, ::testing::ValuesIn(kCommands),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane
