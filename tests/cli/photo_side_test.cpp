// The photo side of every output: a photo folder that is missing or cannot be listed fails
// the run naming it (exit 1, no file written), a run whose output would hold no photo line
// keeps nothing, and photo names with CR or LF are refused by name.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace morvane {
namespace {

// Runs the program on the check flight's log with a photo folder that is missing, closed, empty or
// holds a bad name, then checks the exit status, the message on standard error and that out.pos is
// absent. A PhotoOutput supplies the options that choose the output, and the tests append the
// folder, the output path and the log to a copy of them. The first fixture does this in runWith,
// which can also start the program as another user; the second does it in the test body.
const std::string kCheckLog = std::string(MORVANE_CHECK_FLIGHT) + "/flight.log";

struct PhotoOutput {
    const char* name;
    std::vector<std::string> args;
};

// GoogleTest finds this by the argument's type; without it a failure would show the parameter as
// raw bytes.
void PrintTo(const PhotoOutput& o, std::ostream* os) { *os << o.name; }

class PhotoSideOutputs : public morvane::testing::ProgramTest, public ::testing::WithParamInterface<PhotoOutput> {
protected:
    morvane::testing::Outcome runWith(const std::string& photos, bool asNobody = false) {
        std::vector<std::string> args = GetParam().args;
        args.insert(args.end(), {"--photos", photos, "-o", (dir_ / "out").string() + ".pos", kCheckLog});
        if (!asNobody) return run(args);
        // setpriv becomes the program that is run, so its own options and then the path of the
        // tested program must stand ahead of the arguments. Root may list a folder whatever its
        // mode, hence the change to id 65534 without supplementary groups.
        args.insert(args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", MORVANE_CLI});
        return run(args, "/usr/bin/setpriv");
    }
};

TEST_P(PhotoSideOutputs, AMissingFolderFailsAndWritesNothing) {
    const auto r = runWith("/nonexistent/photos");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("morvane: Cannot list the photo folder /nonexistent/photos.\n"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "out.pos"));
}

TEST_P(PhotoSideOutputs, AFolderThatCannotBeListedFailsAndWritesNothing) {
    if (!fs::exists("/usr/bin/setpriv")) GTEST_SKIP() << "no setpriv to run as nobody";
    const fs::path shut = dir_ / "shut";
    fs::create_directories(shut);
    for (const auto& e : fs::directory_iterator(MORVANE_CHECK_FLIGHT))
        if (e.path().extension() == ".JPG") fs::copy_file(e.path(), shut / e.path().filename());
    ::chmod(dir_.c_str(), 0777);
    ::chmod(shut.c_str(), 0311);
    // Mode 0311 lets other users pass through the folder but not list it, while 0777 on dir_ lets
    // them create out.pos, so a missing output is not just a lack of permission to write.
    const auto r = runWith(shut.string(), true);
    ::chmod(shut.c_str(), 0755);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("morvane: Cannot list the photo folder " + shut.string() + ".\n"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "out.pos"));
}

TEST_P(PhotoSideOutputs, PhotoNamesWithALineBreakAreRefused) {
    const fs::path photos = dir_ / "photos";
    fs::create_directories(photos);
    for (const auto& e : fs::directory_iterator(MORVANE_CHECK_FLIGHT))
        if (e.path().extension() == ".JPG") fs::copy_file(e.path(), photos / e.path().filename());
    // The name now holds a real line feed, while the message checked below shows a backslash and
    // an n, which keeps the name on one line.
    fs::rename(photos / "DSC00005.JPG", photos / "DSC\n00005.JPG");
    const auto r = runWith(photos.string());
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("a line break cannot stand in a line: DSC\\n00005.JPG"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "out.pos"));
}

INSTANTIATE_TEST_SUITE_P(Outputs, PhotoSideOutputs,
                         ::testing::Values(PhotoOutput{"Survey", {"-q", "-f", "4-5"}},
                                           PhotoOutput{"PairByTime", {"-q", "--pair-by-time"}},
                                           PhotoOutput{"Odm", {"-q", "--format", "odm"}},
                                           PhotoOutput{"Pix4d", {"-q", "--format", "pix4d"}},
                                           PhotoOutput{"Metashape", {"-q", "--format", "metashape"}}),
                         [](const auto& info) { return std::string(info.param.name); });

// No photo paired: the pairing and the exports keep nothing (no header-only file, no empty
// file), as a run without a kept line keeps nothing.
class NoPhotoLine : public morvane::testing::ProgramTest, public ::testing::WithParamInterface<PhotoOutput> {};

// The folder exists and can be listed, so the run gets past the listing and fails at the pairing
// instead.
TEST_P(NoPhotoLine, IsNothingKept) {
    fs::create_directories(dir_ / "empty");
    std::vector<std::string> args = GetParam().args;
    args.insert(args.end(), {"--photos", (dir_ / "empty").string(), "-o", (dir_ / "out.pos").string(), kCheckLog});
    const auto r = run(args);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no photo was paired with a trigger; nothing was kept"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(dir_ / "out.pos"));
}

// An output added to the list above is tested here only when it is added here too.
INSTANTIATE_TEST_SUITE_P(Outputs, NoPhotoLine,
                         ::testing::Values(PhotoOutput{"PairByTime", {"-q", "--pair-by-time"}},
                                           PhotoOutput{"Odm", {"-q", "--format", "odm"}},
                                           PhotoOutput{"Metashape", {"-q", "--format", "metashape"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane
