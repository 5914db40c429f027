// --columns, --strict and the warnings of the command line: the choice by name on a log
// whose formats are known, and the program's exit statuses and messages.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_failure.h"
#include "cli/survey_checks.h"
#include "core/flightlog/message_format.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace morvane::cli {
namespace {

// Fields count from 1 at TimeUS, so Lat, Lng and Alt are 6 to 8 and R, P and Y are 11 to 13.
const char* const kNewest = "FMT, 136, 52, CAM, QBHIHLLeeefff, TimeUS,I,Img,GPSTime,GPSWeek,Lat,Lng,Alt,RelAlt,GPSAlt,R,P,Y";

// Builds a Survey that knows one message format. The parse result is dereferenced unchecked, so
// fmt has to be a well-formed FMT line.
Survey withFormat(const char* fmt) {
    Survey s;
    s.LogFormats.define(*parseFmtLine(fmt));
    return s;
}

TEST(ColumnsOption, NamesSetExactlyTheirFieldsUpToTwenty) {
    Survey s = withFormat(kNewest);
    // A flag left from an earlier choice: the loop expects it back at 0, so the call has to clear
    // what it does not name.
    s.CamSetV[1] = 1;
    // Roll, Pitch and Yaw are accepted for columns that this format calls R, P and Y.
    chooseColumnsByName("Lat,Lng,Alt,Roll,Pitch,Yaw", s, "CAM");
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(s.CamSetV[n], (n >= 6 && n <= 8) || (n >= 11 && n <= 13) ? 1 : 0) << n;
}

// CAM redefined after the last kept line: the names go by the columns of the lines read,
// not by a later definition that none of them stands under.
TEST(ColumnsOption, NamesGoByTheFormatTheKeptLinesStandUnder) {
    Survey s = withFormat("FMT, 136, 25, CAM, QIHLL, TimeUS,GPSTime,GPSWeek,Lat,Lng");
    s.ReadLines = "CAM, 1, 200000000, 2300, 30.1, 100.1\r\nCAM, 2, 200000000, 2300, 30.2, 100.2\r\n";
    // Under this later definition Lat and Lng would be fields 6 and 7; the kept lines have them at
    // 4 and 5, which the loop expects.
    s.LogFormats.define(*parseFmtLine(kNewest), 2);
    chooseColumnsByName("Lat,Lng", s, "CAM");
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(s.CamSetV[n], n == 4 || n == 5 ? 1 : 0) << n;
}

TEST(ColumnsOption, ANameTheFormatLacksIsAUsageErrorThatListsItsColumns) {
    Survey s = withFormat(kNewest);
    try {
        // The known name comes first, so a flag set before the unknown one is noticed would show
        // in CamSetV[6].
        chooseColumnsByName("Lat,Speed", s, "CAM");
        ADD_FAILURE();
    } catch (const CliFailure& e) {
        EXPECT_TRUE(e.isUsage());
        EXPECT_STREQ(e.what(), "--columns: CAM has no column 'Speed'; its columns are TimeUS, I, Img, GPSTime, GPSWeek, "
                               "Lat, Lng, Alt, RelAlt, GPSAlt, R, P, Y");
    }
    // The flags stay as they were.
    EXPECT_EQ(s.CamSetV[6], 0);
}

TEST(ColumnsOption, ALogWithoutTheFmtLineIsAnError) {
    Survey s = withFormat(kNewest);
    try {
        chooseColumnsByName("Lat", s, "TRIG");
        // Reached only when nothing is thrown; without it the test would then pass with no check
        // made.
        ADD_FAILURE();
    } catch (const CliFailure& e) {
        EXPECT_FALSE(e.isUsage()) << "not a usage error";
        EXPECT_STREQ(e.what(), "the log has no FMT line for TRIG, so --columns cannot name its fields");
    }
}

using morvane::testing::readAll;

// Runs the built program through the shell on a small log with one photo too few. The captured
// output lies outside the flight folder, apart from the log and its photos.
class CliChecks : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(dir_ / "flight");
        // Three CAM lines against two photos. Field 2 holds 2, 3 and 4 in turn, so the output
        // shows which line each photo name was paired with.
        std::ofstream(dir_ / "flight" / "f.log", std::ios::binary) << "GPS, 1\r\nCAM, 1, 2, 3, 4, 5\r\nCAM, 2, 3, 4, 5, 6\r\n"
                                                                      "CAM, 3, 4, 5, 6, 7\r\n";
        for (const char* p : {"IMG_1.JPG", "IMG_2.JPG"}) std::ofstream(dir_ / "flight" / p) << "jpeg";
    }

    struct Outcome {
        int status;
        std::string out, err;
    };
    Outcome run(const std::string& args) {
        // args goes in unquoted for the shell to split, so a path inside it needs its own quotes.
        // The log always comes last, and the empty standard input keeps a run from waiting for
        // typed text.
        const std::string cmd = std::string("'") + MORVANE_CLI + "' " + args + " '" + log() + "' >'" +
                                (dir_ / "out").string() + "' 2>'" + (dir_ / "err").string() + "' </dev/null";
        const int w = std::system(cmd.c_str());
        // A shell that did not exit normally gives -1, which matches no expected status.
        return {WIFEXITED(w) ? WEXITSTATUS(w) : -1, readAll(dir_ / "out"), readAll(dir_ / "err")};
    }
    std::string log() const { return (dir_ / "flight" / "f.log").string(); }

    morvane::testing::TempFolder tmp_;  // a folder of each test's own, removed after it
    // Initialised from tmp_, so it must stay declared after it: members are built in declaration
    // order.
    fs::path dir_ = tmp_.path();
};

// Three lines less two photos leaves one line that repeats IMG_2.JPG. The text has no line end
// because --strict adds its own words after it.
const std::string kCounts =
    "morvane: 共 3 行，照片 2 张：最后 1 行都将重复最后一张照片的名称 IMG_2.JPG。"
    "漏拍或地面上拍的一张照片会使之后的每张照片配上别的位置。";

TEST_F(CliChecks, CountMismatchWarnsAndGoesOn) {
    const Outcome r = run("-f 2");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "IMG_1.JPG     2,\r\nIMG_2.JPG     3,\r\nIMG_2.JPG     4,\r\n");
    EXPECT_EQ(r.err, "IMG_1.JPG  总2图\n4/3\n处理完总3行.\n" + kCounts + "\n");
    EXPECT_EQ(run("-q -f 2").err, kCounts + "\n") << "-q silences the status lines, never a warning";
    // Without photo names in the output there is nothing to mispair, so the warning goes while the
    // status lines stay.
    EXPECT_EQ(run("-f 2 --no-photos").err, "IMG_1.JPG  总2图\n4/3\n处理完总3行.\n");
}

TEST_F(CliChecks, StrictFailsAndWritesNothing) {
    const fs::path out = dir_ / "pos.txt";
    // An older result is put there first, to show that a refused run neither empties nor replaces
    // it.
    std::ofstream(out, std::ios::binary) << "old\r\n";
    const Outcome r = run("-q --strict -f 2 -o '" + out.string() + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, kCounts + " (--strict: nothing written)\n");
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(readAll(out), "old\r\n");
    // With as many photos as lines, --strict changes nothing.
    std::ofstream(dir_ / "flight" / "IMG_3.JPG") << "jpeg";
    EXPECT_EQ(run("-q --strict -f 2").status, 0);
}

TEST_F(CliChecks, ColumnsErrors) {
    Outcome r = run("--columns Lat -f 4");
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, "morvane: options '--columns' and '--fields' exclude each other (try 'morvane --help')\n");
    r = run("--columns=");
    EXPECT_EQ(r.status, 2);
    // This log carries no FMT line.
    r = run("-q --columns Lat,Lng");
    // Status 1 and not 2: the options are well formed, and it is the log that cannot serve them.
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "morvane: the log has no FMT line for CAM, so --columns cannot name its fields\n");
    EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace morvane::cli
