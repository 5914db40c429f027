// The morvane program as a user runs it: its exit statuses and messages, --output left
// alone when a command fails, and its result byte for byte against the window's commands
// run on the core, on the sample flight.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/field_list.h"
#include "core/survey/commands.h"
#include "core/error_texts.h"
#include "core/failures.h"
#include "core/paths.h"
#include "core/screen.h"
#include "core/survey/settings_store.h"
#include "core/survey/survey.h"
#include "tests/support/program_run.h"
#include "tests/support/references.h"

namespace fs = std::filesystem;

namespace morvane {
namespace {

using morvane::testing::Outcome;
using morvane::testing::readAll;

// Runs the built program with a list of arguments and compares its status and both output streams
// exactly. What is expected comes from a table of messages, from windowSurvey, which calls the
// core's commands in this process and returns the bytes they save, or from a second run with other
// options. The settings file is looked for beside the program, so tests that need their own
// settings copy the program into another folder first. Output files go into the test's folder
// dir_.
class CliTest : public morvane::testing::ProgramTest {};

// Without --photos the photos are those in the log's own folder, which is why the messages below
// name IMG_0001.JPG and count 6. The log has 291 lines, 6 of them kept by the default keyword CAM.
const std::string kLog = std::string(MORVANE_SAMPLE_FLIGHT) + "/flight.log";

// name becomes part of the test's name, so it must be unique and use letters, digits or
// underscores only.
struct StatusCase {
    const char* name;
    std::vector<std::string> args;
    int status;
    std::string err;  // the whole of standard error
};

class CliStatus : public CliTest, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(CliStatus, ExitStatusAndMessage) {
    const StatusCase& c = GetParam();
    const Outcome r = run(c.args);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, c.err);
    // A failed run must leave standard output empty, so that a pipe never receives part of a
    // result. What a successful run prints is compared in the tests further down.
    if (c.status != 0) {
        EXPECT_EQ(r.out, "");
    }
}

// Ends the messages of a refused command line, those with status 2. Failures of the run itself,
// with status 1, do not carry it.
const std::string kHint = " (try 'morvane --help')\n";

// In the status lines, 291/6 is lines read and lines kept. Short options combine: "-qf4-5" is -q,
// then -f with the rest as its value, while "-qz" is refused for the z alone. An empty keyword
// matches no line rather than every line. In Status the fields 5-7 and 10-12 leave out field 4,
// hence the warning about Lat, which does not change the status. inOutErrorMessage is asked for 2
// when the log is missing and for 5 when it is a folder.
INSTANTIATE_TEST_SUITE_P(
    Table, CliStatus,
    ::testing::Values(
        StatusCase{"NoLog", {}, 2, "morvane: no LOG given" + kHint},
        StatusCase{"TwoLogs", {"a.log", "b.log"}, 2, "morvane: more than one LOG given" + kHint},
        StatusCase{"UnknownOption", {"--fast", kLog}, 2, "morvane: unknown option '--fast'" + kHint},
        StatusCase{"MissingValue", {kLog, "-k"}, 2, "morvane: option '-k' needs a value" + kHint},
        StatusCase{"FlagWithValue", {"--quiet=1", kLog}, 2, "morvane: option '--quiet' takes no value" + kHint},
        StatusCase{"FieldZero", {"-f", "0", kLog}, 2,
                   "morvane: bad field list '0' (numbers 1 to 20, e.g. 4-6,9-11)" + kHint},
        StatusCase{"FieldBackwards", {"--fields=6-4", kLog}, 2,
                   "morvane: bad field list '6-4' (numbers 1 to 20, e.g. 4-6,9-11)" + kHint},
        StatusCase{"EmptyLogName", {"-q", ""}, 2, "morvane: the LOG name is empty" + kHint},
        StatusCase{"EmptyLogNameAfterTheMark", {"--", ""}, 2, "morvane: the LOG name is empty" + kHint},
        StatusCase{"AmbiguousOption", {"--no", kLog}, 2,
                   "morvane: ambiguous option '--no' (--no-extract, --no-photos)" + kHint},
        StatusCase{"UnknownShortOption", {"-qz", kLog}, 2, "morvane: unknown option '-z'" + kHint},
        StatusCase{"MissingLongValue", {kLog, "--output"}, 2, "morvane: option '--output' needs a value" + kHint},
        StatusCase{"KeywordOutsideTheCodePage", {"-k", "CAM\xF0\x9F\x98\x80", kLog}, 2,
                   "morvane: keyword 'CAM\xF0\x9F\x98\x80' holds a character that code page 936 cannot represent" +
                       kHint},
        StatusCase{"LogMissing", {"-q", "/nonexistent/flight.log"}, 1,
                   "morvane: /nonexistent/flight.log: " + inOutErrorMessage(2) + ".\n"},
        StatusCase{"LogMissingNamedAsGiven", {"-q", "/nonexistent/飞行\xF0\x9F\x98\x80.log"}, 1,
                   "morvane: /nonexistent/飞行\xF0\x9F\x98\x80.log: " + inOutErrorMessage(2) + ".\n"},
        StatusCase{"LogIsAFolder", {"-q", MORVANE_SAMPLE_FLIGHT}, 1,
                   "morvane: " MORVANE_SAMPLE_FLIGHT ": " + inOutErrorMessage(5) + ".\n"},
        StatusCase{"NothingKept", {"-k", "XYZ", "-f", "5", kLog}, 1,
                   "IMG_0001.JPG  总6图\n291/0\nmorvane: " + kLog +
                       ": no line begins with the keyword 'XYZ'; nothing was kept\n"},
        StatusCase{"NothingKeptIsAnErrorEvenWhenQuiet", {"-q", "-k", "XYZ", "-f", "5", kLog}, 1,
                   "morvane: " + kLog + ": no line begins with the keyword 'XYZ'; nothing was kept\n"},
        StatusCase{"EmptyKeyword", {"-qk", "", "-f", "5", kLog}, 1,
                   "morvane: " + kLog + ": no line begins with the keyword ''; nothing was kept\n"},
        // A private-use character stands for a byte that is no character: it is that byte, not
        // refused (and no line of the sample begins with it).
        StatusCase{"KeywordOfAByteThatIsNoCharacter", {"-q", "-k", "\xEF\x9E\x80", "-f", "5", kLog}, 1,
                   "morvane: " + kLog + ": no line begins with the keyword '\xEF\x9E\x80'; nothing was kept\n"},
        StatusCase{"ShortOptionsCombined", {"-qf", "4-5", kLog}, 0, ""},
        StatusCase{"ShortOptionWithItsValueAttached", {"-qf4-5", "--no-photos", kLog}, 0, ""},
        StatusCase{"Status", {"-f", "5-7,10-12", "--no-photos", kLog}, 0,
                   "IMG_0001.JPG  总6图\n291/6\n处理完总6行.\n"
                   "morvane: 所选字段不含位置列 Lat（字段 4）：结果中没有这一列的值。可在参数设置中勾选。\n"},
        StatusCase{"StatusWithoutPhotos", {"-k", "GPS", "--no-extract", "--photos", MORVANE_SAMPLE_FLIGHT "/..", kLog}, 0,
                   "总0图\n291/33\nmorvane: 共 33 行，照片 0 张：没有照片，每行前面只有四个空格。\n"},
        // A folder that cannot be listed is no empty folder: the run fails, naming it.
        StatusCase{"PhotoFolderMissing", {"-k", "GPS", "--no-extract", "--photos", "/nonexistent", kLog}, 1,
                   "总0图\n291/33\nmorvane: Cannot list the photo folder /nonexistent.\n"},
        StatusCase{"Quiet", {"-q", "-f", "4-5", kLog}, 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Both options work without a LOG, which is otherwise a usage error, and both write to standard
// output with status 0. The version is compared whole, so a new version number has to be entered
// here too.
TEST_F(CliTest, HelpAndVersionGoToStandardOutput) {
    Outcome r = run({"--help"});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.starts_with("Usage: morvane [OPTION]... LOG\n")) << r.out;
    EXPECT_NE(r.out.find("--no-extract"), std::string::npos);
    EXPECT_EQ(r.err, "");
    r = run({"--version"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "morvane 1.2\n");
}

TEST_F(CliTest, NothingIsWrittenToOutputWhenACommandFails) {
    const fs::path out = dir_ / "pos.txt";
    // An older result is put in place first, so that truncating the file before the log has been
    // read would be noticed.
    std::ofstream(out, std::ios::binary) << "old result\r\n";
    const Outcome r = run({"-q", "-o", out.string(), (dir_ / "missing.log").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "morvane: " + (dir_ / "missing.log").string() + ": " + inOutErrorMessage(2) + ".\n");
    EXPECT_EQ(readAll(out), "old result\r\n");
    // A temporary file left behind by the failed run would raise this count.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 3);  // pos.txt, out, err
}

// Putting a finished temporary file in the target's place by renaming would turn a device into a
// regular file wherever the rights allow it, so a device has to be written directly.
TEST_F(CliTest, AnOutputThatIsADeviceIsWrittenAndLeftADevice) {
    const Outcome r = run({"-q", "-f", "5", "-o", "/dev/null", kLog});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// The program does not create the missing parent folder. The message is the core's own text
// followed by the name as given.
TEST_F(CliTest, AnOutputThatCannotBeCreatedFailsWithTheErrorBoxText) {
    const std::string out = (dir_ / "no-such-folder" / "pos.txt").string();
    const Outcome r = run({"-q", "-f", "4-5", "-o", out, kLog});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "morvane: " + std::string(kCannotCreateFile) + out + ".\n");
    EXPECT_FALSE(fs::exists(out));
}

// The window's survey on the core: start-up's load of the flags from the program's folder,
// then 日志文件, 快速读取, 提取POS, 加照片, 存盘, and the saved file's bytes.
std::string windowSurvey(const fs::path& saveDir, const std::optional<FieldFlags>& flags, bool extract = true,
                         bool photos = true) {
    Survey survey;
    // Given flags stand for the -f option. Without them the flags come from the settings beside
    // the program, the same file that a run without -f reads, so both sides start from equal
    // flags.
    if (flags) {
        survey.CamSetV = *flags;
    } else {
        survey.ExeDir = fs::path(MORVANE_CLI).parent_path().string();
        LoadCamSetV(survey);
    }
    // Has to follow LoadCamSetV: ExeDir is where the settings are read from and also where
    // saveResult puts P_Morvane.txt. Set earlier, it would make the load look in the test's
    // folder.
    survey.ExeDir = saveDir.string();
    MemoryScreen screen;
    morvane::testing::ScriptedBoxes boxes;
    // The answer is queued before chooseLog asks for it, as no user is there to pick a file.
    boxes.choose(kLog);
    chooseLog(survey, screen, boxes);
    fastRead(survey, screen, "CAM");
    // Fields are taken out before the photo names go in front of the lines. The two switches
    // mirror --no-extract and --no-photos.
    if (extract) extractPos(survey, screen);
    if (photos) addPhotoNames(survey, screen);
    saveResult(survey, screen, boxes);
    return readAll(saveDir / "P_Morvane.txt");
}

TEST_F(CliTest, ResultIsWhatTheWindowSaves) {
    struct Case {
        std::vector<std::string> args;
        std::optional<FieldFlags> flags;
        bool extract, photos;
    };
    // In each row the last three members must say the same as the arguments, for example
    // "--no-photos" and a false photos; otherwise the two sides do different work and the
    // comparison fails.
    const Case cases[] = {
        {{}, std::nullopt, true, true},  // the flags of P_Morvane.ini beside the program
        {{"-f", "4-6,9-11"}, cli::parseFieldList("4-6,9-11"), true, true},
        {{"-f", "1-20", "--no-photos"}, cli::parseFieldList("1-20"), true, false},
        {{"--no-extract"}, std::nullopt, false, true},
        {{"--no-extract", "--no-photos"}, std::nullopt, false, false},
    };
    for (const Case& c : cases) {
        const std::string want = windowSurvey(dir_, c.flags, c.extract, c.photos);
        // Two empty results would be equal as well, so an empty one stops the test here.
        ASSERT_FALSE(want.empty());
        std::vector<std::string> args = c.args;
        args.push_back(kLog);
        Outcome r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, want);
        // The same bytes through --output.
        args.insert(args.begin(), {"-o", (dir_ / "pos.txt").string()});
        // The second run takes the same arguments with -o in front. Its standard output must be
        // empty, as the result goes to one place or the other.
        r = run(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(readAll(dir_ / "pos.txt"), want);
    }
}

TEST_F(CliTest, PhotosFromAnotherFolderAreCountedAndPaired) {
    const fs::path photos = dir_ / "照片";
    fs::create_directories(photos);
    // The files are made in the order b, A but must be paired in sorted order. One byte is enough,
    // since the name is all that is used here.
    for (const char* n : {"b.jpg", "A.JPG"}) std::ofstream(photos / n).put('x');
    const Outcome r = run({"-f", "5", "--photos", photos.string(), kLog});
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.err.starts_with("A.JPG  总2图\n")) << r.err;
    EXPECT_TRUE(r.out.starts_with("A.JPG    ")) << r.out;
    EXPECT_NE(r.out.find("\r\nb.jpg    "), std::string::npos);
    // With 6 kept lines and 2 photos, A.JPG heads the first line and b.jpg the other five, so the
    // first and the last place found differ.
    EXPECT_NE(r.out.find("\r\nb.jpg    "), r.out.rfind("\r\nb.jpg    "));  // the last photo repeats
}

TEST_F(CliTest, AnEmptyLogKeepsNothingAndWritesNoOutput) {
    std::ofstream(dir_ / "empty.log");
    const fs::path out = dir_ / "pos.txt";
    // Run from inside dir_ with a relative name: the message must repeat the name as given, and
    // the photos are counted in that folder, which has none.
    const Outcome r = run({"-f", "5", "-o", out.string(), "empty.log"}, MORVANE_CLI, dir_);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "总0图\n0/0\nmorvane: empty.log: no line begins with the keyword 'CAM'; nothing was kept\n");
    EXPECT_FALSE(fs::exists(out));
}

// A folder in the place of the settings file: every repair write fails, as in a folder that
// may not be written (which root could still write).
class SettingsThatCannotBeWritten : public CliTest {
protected:
    // The base class has to set up dir_ before anything is copied there. The program is copied
    // because it looks for its settings beside itself; running the copy makes dir_ the settings
    // folder and leaves the real one alone.
    void SetUp() override {
        CliTest::SetUp();
        program_ = dir_ / "morvane";
        fs::copy_file(MORVANE_CLI, program_);
        fs::create_directory(dir_ / "P_Morvane.ini");
    }
    fs::path program_;
};

TEST_F(SettingsThatCannotBeWritten, StopTheRunThatNeedsThemWithNoOutput) {
    const fs::path out = dir_ / "pos.txt";
    // The message is the same with and without -q. So the settings fail before the first status
    // line is written, and well before the output is opened.
    for (const bool quiet : {false, true}) {
        std::vector<std::string> args{"-o", out.string(), kLog};
        if (quiet) args.insert(args.begin(), "-q");
        const Outcome r = run(args, program_.string());
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "morvane: " + std::string(kUnableToWriteTo) + (dir_ / "P_Morvane.ini").string() + ".\n");
        EXPECT_FALSE(fs::exists(out));
        EXPECT_EQ(r.out, "");
    }
}

// -f supplies the flags, and --no-extract has no use for them, so in both cases the unusable
// settings file must not matter. The six line ends are the six kept CAM lines.
TEST_F(SettingsThatCannotBeWritten, AreNotLoadedByARunThatDoesNotUseThem) {
    for (const std::vector<std::string>& args : {std::vector<std::string>{"-q", "-f", "4-5", kLog},
                                                 std::vector<std::string>{"-q", "--no-extract", kLog}}) {
        const Outcome r = run(args, program_.string());
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 6);
    }
}

// Files are named by their exact bytes, whatever the code page can hold; only the texts
// (status lines, the POS text) go through it.
TEST_F(CliTest, NamesOutsideTheCodePageAreUsedByTheirExactBytes) {
    const std::string names[] = {"한국어", "jörg", "航测😀"};
    for (const std::string& n : names) {
        const fs::path folder = dir_ / n;
        fs::create_directory(folder);
        // With its own copy of the log, each folder becomes the photo folder of its run, and
        // P1.jpg is the one photo there. Program arguments, log, photo folder and output all carry
        // the unusual name.
        fs::copy_file(kLog, folder / (n + ".log"));
        std::ofstream(folder / "P1.jpg").put('x');
        // An unrelated file with the name that the code page form would give.
        std::ofstream(dir_ / "?.txt") << "keep";
        const fs::path out = folder / ("结果" + n + ".txt");
        const Outcome r = run({"-q", "-f", "5", "-o", out.string(), (folder / (n + ".log")).string()});
        EXPECT_EQ(r.status, 0) << n << ": " << r.err;
        EXPECT_TRUE(readAll(out).starts_with("P1.jpg    ")) << n;
        EXPECT_EQ(readAll(dir_ / "?.txt"), "keep");
    }
}

TEST_F(CliTest, SettingsBesideAProgramInAFolderOutsideTheCodePageAreRead) {
    const fs::path folder = dir_ / "jörg 😀";
    fs::create_directory(folder);
    fs::copy_file(MORVANE_CLI, folder / "morvane");
    std::string ini = "[Morvane_Setup_Value]\r\n";
    // Only field 4 is switched on: CamSetV_4=1 and the other nineteen 0. A program that missed
    // this file would not give the result of -f 4 checked below.
    for (int n = 1; n <= 20; ++n) ini += "CamSetV_" + std::to_string(n) + "=" + (n == 4 ? "1" : "0") + "\r\n";
    std::ofstream(folder / "P_Morvane.ini", std::ios::binary) << ini;
    const Outcome r = run({"-q", "--no-photos", kLog}, (folder / "morvane").string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, run({"-q", "-f", "4", "--no-photos", kLog}).out);
    // All twenty keys are present, so there is nothing to repair and the file must keep its exact
    // bytes.
    EXPECT_EQ(readAll(folder / "P_Morvane.ini"), ini);
}

TEST_F(CliTest, PhotoNamesOutsideTheCodePageAreWarnedAbout) {
    const fs::path photos = dir_ / "photos";
    fs::create_directory(photos);
    // The first name fits the code page and must bring no warning; the other two each hold one
    // character that does not fit.
    for (const char* n : {"a.jpg", "b\xED\x95\x9C.jpg", "c\xF0\x9F\x98\x80.jpg"}) std::ofstream(photos / n).put('x');
    const Outcome r = run({"-q", "-f", "5", "--photos", photos.string(), kLog});
    // Such names are warnings, not errors: the status stays 0, and they are shown in spite of -q.
    EXPECT_EQ(r.status, 0);
    const std::string tail = ": code page 936 cannot hold this photo name; its POS line names no file\n";
    // After the count check's warning (more lines than photos).
    EXPECT_TRUE(r.err.ends_with("morvane: " + photos.string() + "/b\xED\x95\x9C.jpg" + tail + "morvane: " + photos.string() +
                                "/c\xF0\x9F\x98\x80.jpg" + tail))
        << r.err;
    // Written as before: "?" for what the code page cannot hold.
    EXPECT_NE(r.out.find("\r\nb?.jpg    "), std::string::npos) << r.out;
    // The four bytes are one character, so one "?" takes their place, not four.
    EXPECT_NE(r.out.find("\r\nc?.jpg    "), std::string::npos) << r.out;
}

}  // namespace
}  // namespace morvane
