/*
 * Runs the fastRead command on small logs, on a sample flight and on logs that fail to open or
 * read, and checks what reaches the user. The survey supplies the log's path; the screen holds the
 * working text and panel 0 and records the texts shown during the run. A good run replaces the
 * working text with the lines kept and sets panel 0 to lines read, a slash, lines kept. A failed
 * one throws EInOutError with the old text put back. Tests therefore set the path and starting
 * text first, then compare both the recorded texts and the end state.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/survey/commands.h"
#include "core/failures.h"
#include "core/survey/fast_read.h"
#include "core/platform/codec.h"
#include "tests/support/byte_sources.h"
#include "tests/support/recording_screen.h"
#include "tests/support/temp_folder.h"
#include "tests/support/references.h"

namespace morvane {
namespace {

// The working text holds code page 936 bytes, so expected messages are converted from UTF-8 before
// any comparison.
const std::string kWait = utf8ToCp936("系统正在读取数据，请稍后...");
const std::string kNoLog = utf8ToCp936("尚未选定日志文件！");
std::string progressLine(int n) { return utf8ToCp936("已经处理完第" + std::to_string(n) + "行"); }

class FastRead : public ::testing::Test {
protected:
    // Writes the log beside the test, chooses it and runs the fast read.
    void readLog(const std::string& bytes, std::string_view keyword = "CAM") {
        survey.LogFileName = tmp.write("flight.log", bytes).string();
        fastRead(survey, screen, keyword);
    }
    const StatusPanel& panel0() { return screen.status()[0]; }

    testing::TempFolder tmp;
    Survey survey;
    testing::RecordingScreen screen;
};

// The no-log line is in the final working text but not in the recorded texts, so it is added after
// the last one was shown. Panel 0 starts as "7/1" so that an overwrite would be noticed.
TEST_F(FastRead, WithoutALogSaysSoAndStops) {
    screen.status().setText(0, "7/1");
    fastRead(survey, screen, "CAM");
    EXPECT_EQ(screen.memo().text(), kWait + "\r\n" + kNoLog + "\r\n");
    EXPECT_EQ(screen.shownTexts, (std::vector<std::string>{kWait + "\r\n"}));
    EXPECT_EQ(panel0().text, "7/1");
    EXPECT_EQ(survey.LogFileName, "");
}

struct ReadCase {
    const char* name;
    // A std::string rather than a C string, because one case has a NUL inside the log.
    std::string log;
    std::string keyword;
    std::string panel;
    std::string text;
};

class FastReadTable : public FastRead, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(FastReadTable, KeepsTheLinesThatBeginWithTheKeyword) {
    // This text must be gone afterwards: a good run replaces the working text and does not append
    // to it.
    screen.memo().setText("what the user typed");
    readLog(GetParam().log, GetParam().keyword);
    EXPECT_EQ(panel0().text, GetParam().panel);
    EXPECT_EQ(panel0().width, 100);
    EXPECT_EQ(screen.memo().text(), GetParam().text);
    EXPECT_EQ(screen.shownTexts, (std::vector<std::string>{kWait + "\r\n"}));
}

// "NoFinalBreak" reads 3 lines and keeps 2, giving "3/2", and the unfinished last line still gets
// a CR LF. An empty keyword keeps nothing, though the lines are counted. Ctrl-Z ends the log where
// it stands, so "CtrlZLine" counts 1 line. A lone CR is dropped without ending the line, yet after
// the last LF it counts as one more line. The literals after \x1A are split because C and A are
// hex digits and would join the escape; the NUL case needs an explicit length because a plain C
// string would stop at the NUL.
INSTANTIATE_TEST_SUITE_P(
    Table, FastReadTable,
    ::testing::Values(ReadCase{"NoFinalBreak", "CAM,1\r\nGPS,2\r\nCAM,3", "CAM", "3/2", "CAM,1\r\nCAM,3\r\n"},
                      ReadCase{"EmptyKeyword", "CAM,1\r\nGPS,2\r\nCAM,3", "", "3/0", ""},
                      ReadCase{"EmptyLog", "", "CAM", "0/0", ""},
                      ReadCase{"CtrlZFirst", "\x1A" "CAM,1\r\n", "CAM", "0/0", ""},
                      ReadCase{"CtrlZLine", "CAM,1\n\x1A" "CAM,2\n", "CAM", "1/1", "CAM,1\r\n"},
                      ReadCase{"LoneCr", "CAM,1\rX\n", "CAM", "1/1", "CAM,1X\r\n"},
                      ReadCase{"CrAfterLastLf", "CAM,1\r\n\r", "CAM", "2/1", "CAM,1\r\n"},
                      // The working text holds no NUL: the NUL goes, the rest of the line and
                      // the later lines stay.
                      ReadCase{"NulInAKeptLine", std::string("CAM,\0" "1\r\nCAM,2\r\n", 14), "CAM", "2/2",
                               "CAM,1\r\nCAM,2\r\n"},
                      ReadCase{"OtherKeyword", "CAM,1\r\nTRIG,2\r\n", "TRIG", "2/1", "TRIG,2\r\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FastRead, TheSampleFlightHasSixCamLines) {
    // Found from this source file's own folder, three levels up, and not from a path fixed in the
    // test.
    const auto log = std::filesystem::path(__FILE__).parent_path() / "../../../examples/flight/flight.log";
    survey.LogFileName = log.string();
    fastRead(survey, screen, "CAM");
    EXPECT_EQ(panel0().text, "291/6");
    const auto lines = testing::splitLines(screen.memo().text());
    ASSERT_EQ(lines.size(), 6u);
    // rfind with position 0 can match only at the start, so this tests the prefix.
    for (const auto& l : lines) EXPECT_EQ(l.rfind("CAM, ", 0), 0u) << l;
}

// One line in 1000 is a CAM line, so 250000 lines keep 250. Progress comes at each 100000 lines,
// hence two messages and none for the last 50000.
TEST_F(FastRead, ShowsProgressWhileReadingAndNoneAfter) {
    std::string log;
    for (int i = 1; i <= 250000; ++i) log += i % 1000 == 0 ? "CAM, 1\r\n" : "IMU, 2\r\n";
    readLog(log);
    const std::string p1 = progressLine(100000), p2 = progressLine(200000);
    // Each recorded text is the whole working text at that moment, so the progress lines pile up
    // below the wait message.
    EXPECT_EQ(screen.shownTexts, (std::vector<std::string>{kWait + "\r\n", kWait + "\r\n" + p1 + "\r\n",
                                                           kWait + "\r\n" + p1 + "\r\n" + p2 + "\r\n"}));
    EXPECT_EQ(panel0().text, "250000/250");
    EXPECT_EQ(testing::splitLines(screen.memo().text()), std::vector<std::string>(250, "CAM, 1"));
}

struct OpenCase {
    const char* name;
    // A function and not a ready string, because the parameters are made before the test's
    // temporary folder exists. Lambdas without captures convert to this pointer type.
    std::string (*path)(const testing::TempFolder&);
    const char* message;
};

class FastReadCannotOpen : public FastRead, public ::testing::WithParamInterface<OpenCase> {};

// The failure names the log, puts back the working text that the command found (an hour of
// hand edits, say) and leaves panel 0 as it was.
TEST_P(FastReadCannotOpen, FailsWithTheMessageOfTheCode) {
    // These two entries serve the "UnderAFile" and "Folder" cases; the other cases name paths that
    // do not exist.
    tmp.write("plain.log", "CAM,1\r\n");
    tmp.mkdir("folder.log");
    screen.status().setText(0, "9/9");
    // There is no final line break, so a restore that added one would fail the comparison below.
    const std::string edited = "IMG_1.JPG    1,2,\r\nhand edit";
    screen.memo().setText(edited);
    survey.LogFileName = GetParam().path(tmp);
    try {
        fastRead(survey, screen, "CAM");
        // Only records the failure and does not throw, so the checks after the catch still run.
        ADD_FAILURE() << "no failure";
    } catch (const EInOutError& e) {
        EXPECT_EQ(e.message(), GetParam().message);
        EXPECT_EQ(e.file(), survey.LogFileName);
    }
    // The wait message showed while the command ran.
    EXPECT_EQ(screen.shownTexts.front(), kWait + "\r\n");
    EXPECT_EQ(screen.memo().text(), edited);
    EXPECT_EQ(panel0().text, "9/9");
}

// A missing file and a missing folder give the same message, while a path that goes through a
// plain file gives another. The name of 300 characters is beyond the usual limit of 255 bytes, and
// its error shows as a bare number.
INSTANTIATE_TEST_SUITE_P(
    Table, FastReadCannotOpen,
    ::testing::Values(OpenCase{"Missing", [](const testing::TempFolder& t) { return t.dir() + "gone.log"; }, "File not found"},
                      OpenCase{"MissingFolder", [](const testing::TempFolder& t) { return t.dir() + "gone/f.log"; },
                               "File not found"},
                      OpenCase{"Folder", [](const testing::TempFolder& t) { return t.dir() + "folder.log"; },
                               "File access denied"},
                      OpenCase{"UnderAFile", [](const testing::TempFolder& t) { return t.dir() + "plain.log/f.log"; },
                               "Invalid filename"},
                      OpenCase{"NameTooLong", [](const testing::TempFolder& t) { return t.dir() + std::string(300, 'x'); },
                               "I/O error 206"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FastRead, AReadErrorShowsTheProgressThenPutsBackTheTextItFound) {
    std::string log;
    for (int i = 1; i <= 250000; ++i) log += i % 2 ? "CAM, 1\r\n" : "IMU, 2\r\n";
    survey.LogFileName = "/media/card/flight.log";
    screen.status().setText(0, "9/9");
    screen.memo().setText("kept by hand\r\n");
    // Passed to fastRead to supply the bytes, so the path need not exist on the machine. The
    // lambda holds log by reference, and the caller owns the source it returns.
    const auto openFailing = [&](const std::string& name) -> std::unique_ptr<ByteSource> {
        EXPECT_EQ(name, "/media/card/flight.log");
        return std::make_unique<testing::FailingSource>(log, 8 * 210000 + 3, 1117);
    };
    try {
        fastRead(survey, screen, "CAM", openFailing);
        ADD_FAILURE() << "no failure";
    } catch (const EInOutError& e) {
        EXPECT_EQ(errorBoxText(e.message(), e.file()), "I/O error 1117.\r\n/media/card/flight.log");
    }
    // The last text shown is still the progress, although the working text already holds the old
    // content again: the restore itself is not recorded as shown.
    EXPECT_EQ(screen.shownTexts.back(),
              kWait + "\r\n" + progressLine(100000) + "\r\n" + progressLine(200000) + "\r\n");
    EXPECT_EQ(screen.memo().text(), "kept by hand\r\n");
    EXPECT_EQ(panel0().text, "9/9");
}

// The second run must start its counts and its text afresh; carried-over state would give "2/2" or
// the line twice.
TEST_F(FastRead, RunsAgainFromTheLogsStart) {
    readLog("CAM,1\r\n");
    fastRead(survey, screen, "CAM");
    EXPECT_EQ(panel0().text, "1/1");
    EXPECT_EQ(screen.memo().text(), "CAM,1\r\n");
}

}  // namespace
}  // namespace morvane
