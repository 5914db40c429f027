// Faults of the platform while a log and its photo folder are read: a file that vanishes
// between the census and the next command, a log cut short while it is read, a read error
// in the middle of a log. Each shows what the user sees and that nothing else moved.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/survey/commands.h"
#include "core/failures.h"
#include "core/survey/fast_read.h"
#include "core/platform/error_codes.h"
#include "core/platform/input_file.h"
#include "core/texts.h"
#include "tests/support/temp_folder.h"
#include "tests/support/references.h"

namespace morvane {
namespace {

using testing::ScriptedBoxes;
using testing::TempFolder;

// Lines of exactly 10 bytes, "CAM,00000" to "CAM,99999" and round again.
std::string camLog(int lines) {
    std::string log;
    log.reserve(static_cast<size_t>(lines) * 10);
    char line[16];
    for (int i = 0; i < lines; ++i) {
        std::snprintf(line, sizeof line, "CAM,%05d\n", i % 100000);
        log += line;
    }
    return log;
}

// What the fast read must give for the log's first `bytes` bytes: every line kept.
std::string keptText(const std::string& log, size_t bytes, int64_t* lines) {
    std::string text;
    *lines = 0;
    size_t at = 0;
    while (at < bytes) {
        const size_t lf = std::min(log.find('\n', at), bytes);
        text += log.substr(at, lf - at) + "\r\n";
        ++*lines;
        at = lf + 1;
    }
    return text;
}

// The real log file, with a hook after every read and a count of the bytes it handed out.
class WatchedLog : public ByteSource {
public:
    WatchedLog(const std::string& path, std::function<void(size_t delivered)> afterRead)
        : file_(path), afterRead_(std::move(afterRead)) {}
    size_t read(char* buf, size_t size) override {
        const size_t n = file_.read(buf, size);
        delivered_ += n;
        if (afterRead_) afterRead_(delivered_);
        return n;
    }

private:
    InputFile file_;
    std::function<void(size_t)> afterRead_;
    size_t delivered_ = 0;
};

// A screen that runs a hook when the command asks it to draw.
class HookScreen : public MemoryScreen {
public:
    void showNow() override {
        MemoryScreen::showNow();
        if (onShow) onShow();
    }
    std::function<void()> onShow;
};

class LogFaults : public ::testing::Test {
protected:
    LogFaults() {
        log = folder.write("flight.log", "CAM,1\nGPS,2\nCAM,3\n").string();
        for (const char* name : {"P1.jpg", "P2.jpg", "P3.jpg"}) folder.write(name, "jpeg");
    }
    void chooseLog() {
        boxes.choose(log);
        morvane::chooseLog(survey, screen, boxes);
    }

    TempFolder folder;
    std::string log;
    Survey survey;
    HookScreen screen;
    ScriptedBoxes boxes;
};

TEST_F(LogFaults, LogThatVanishedAfterTheChoiceIsNotFound) {
    chooseLog();
    screen.status().setText(0, "9/9");
    screen.memo().setText("an hour of hand edits\r\n");
    std::filesystem::remove(log);
    try {
        fastRead(survey, screen, "CAM");
        FAIL() << "the read went through";
    } catch (const EInOutError& e) {
        EXPECT_EQ(errorBoxText(e.message(), e.file()), "File not found.\r\n" + log);
    }
    EXPECT_EQ(screen.memo().text(), "an hour of hand edits\r\n");
    EXPECT_EQ(screen.status()[0].text, "9/9");
}

TEST_F(LogFaults, PhotoThatVanishedAfterTheCensusIsNotPaired) {
    chooseLog();
    ASSERT_EQ(survey.PhotoCount, 3);
    std::filesystem::remove(folder.path() / "P2.jpg");
    screen.memo().setText("a\r\nb\r\nc\r\n");
    addPhotoNames(survey, screen);
    EXPECT_EQ(screen.memo().text(), "P1.jpg    a\r\nP3.jpg    b\r\nP3.jpg    c\r\n");
    // The census's panels keep what the census saw.
    EXPECT_EQ(screen.status()[3].text, "P1.jpg");
    EXPECT_EQ(screen.status()[4].text, texts::photoTotal(3));
}

// A folder gone after the census is no empty folder: 加照片 fails naming it and changes nothing.
TEST_F(LogFaults, FolderThatVanishedAfterTheCensusFailsNamingIt) {
    chooseLog();
    std::filesystem::remove_all(folder.path());
    screen.memo().setText("a\r\nb\r\n");
    try {
        addPhotoNames(survey, screen);
        FAIL() << "paired with a folder that is gone";
    } catch (const EFolderListError& e) {
        EXPECT_EQ(e.commandLineMessage(), "Cannot list the photo folder " + folder.path().string());
    }
    EXPECT_EQ(screen.memo().text(), "a\r\nb\r\n");
}

// A log cut short in the middle of its last line: the fast read keeps the piece, and warns
// (the 提示 box after it) only when that line has no line end and fewer fields than the kept
// line before it.
struct CutCase {
    const char* name;
    std::string log;
    bool warned;
};

void PrintTo(const CutCase& c, std::ostream* os) { *os << c.name; }

class CutLastLine : public LogFaults, public ::testing::WithParamInterface<CutCase> {};

TEST_P(CutLastLine, IsToldOnlyWhenTheLastKeptLineIsUnendedAndShort) {
    log = folder.write("flight.log", GetParam().log).string();
    chooseLog();
    boxes.shown.clear();
    fastRead(survey, screen, "CAM");
    EXPECT_EQ(survey.ReadDamage.cutShort, GetParam().warned);
    tellReadDamage(survey, boxes);
    if (GetParam().warned) {
        ASSERT_EQ(boxes.shown.size(), 1u);
        EXPECT_EQ(boxes.shown[0].text, texts::logCutShort());
        EXPECT_EQ(boxes.shown[0].caption, texts::hintCaption());
    } else {
        EXPECT_TRUE(boxes.shown.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Logs, CutLastLine,
    ::testing::Values(CutCase{"CutInACoordinate", "CAM, 1, 30.3484544, 100.0045, 572.2\r\nCAM, 2, 30.3484,", true},
                      CutCase{"CutWithoutCr", "CAM,1,2,3\nCAM,4,", true},
                      CutCase{"WholeLastLineWithoutLineEnd", "CAM,1,2,3\r\nCAM,4,5,6", false},
                      CutCase{"LongerLastLine", "CAM,1,2\r\nCAM,4,5,6", false},
                      CutCase{"EndedShortLine", "CAM,1,2,3\r\nCAM,4,\r\n", false},
                      CutCase{"CutInALineNotKept", "CAM,1,2,3\r\nCAM,4,5,6\r\nGPS,1", false},
                      CutCase{"OnlyOneKeptLine", "CAM,1,", false},
                      CutCase{"EndedByCtrlZ", "CAM,1,2,3\r\nCAM,4\x1a", false}),
    [](const auto& info) { return std::string(info.param.name); });

// The log is cut to a new length on the disk while the read is in its first block (at the
// first progress line): the read goes on to the file's new end, and gives the lines of the
// bytes it got. No failure: the file simply ends there now.
class TruncatedWhileRead : public LogFaults, public ::testing::WithParamInterface<size_t> {};

TEST_P(TruncatedWhileRead, GivesTheLinesOfTheBytesRead) {
    const std::string bytes = camLog(300000);
    log = folder.write("flight.log", bytes).string();
    survey.LogFileName = log;
    size_t deliveredAtCut = 0;
    size_t delivered = 0;
    screen.onShow = [&] {
        if (deliveredAtCut == 0 && delivered > 0) {
            deliveredAtCut = delivered;
            ASSERT_EQ(::truncate(log.c_str(), static_cast<off_t>(GetParam())), 0);
        }
    };
    fastRead(survey, screen, "CAM", [&](const std::string& name) {
        return std::make_unique<WatchedLog>(name, [&](size_t n) { delivered = n; });
    });
    ASSERT_GT(deliveredAtCut, 0u) << "no progress line came";
    const size_t got = std::max<size_t>(GetParam(), deliveredAtCut);
    EXPECT_EQ(delivered, std::min(got, bytes.size()));
    int64_t lines = 0;
    EXPECT_EQ(screen.memo().text(), keptText(bytes, delivered, &lines));
    EXPECT_EQ(screen.status()[0].text, std::to_string(lines) + "/" + std::to_string(lines));
}

INSTANTIATE_TEST_SUITE_P(NewLength, TruncatedWhileRead,
                         ::testing::Values(size_t{0}, size_t{12345}, size_t{2000000}, size_t{2000005}, size_t{3000000}));

// A read that fails part way, as a failing disk makes it fail (EIO). Linux gives no
// unprivileged way to make a regular file's read fail in its middle, so the real log file
// is read through a seam that fails after 1.5 MB with the errno of such a disk.
TEST_F(LogFaults, ReadErrorInTheMiddleEndsTheCommand) {
    log = folder.write("flight.log", camLog(300000)).string();
    survey.LogFileName = log;
    screen.status().setText(0, "3/2");
    screen.memo().setText("the text before\r\n");
    try {
        fastRead(survey, screen, "CAM", [](const std::string& name) {
            return std::make_unique<WatchedLog>(name, [](size_t n) {
                if (n > 1500000) throw EInOutError(windowsErrorCode(EIO));
            });
        });
        FAIL() << "the read went through";
    } catch (const EInOutError& e) {
        EXPECT_EQ(errorBoxText(e.message()), "I/O error 1117.");
    }
    // The text before the command is back; the lines kept so far are dropped.
    EXPECT_EQ(screen.memo().text(), "the text before\r\n");
    EXPECT_EQ(screen.status()[0].text, "3/2");
}

}  // namespace
}  // namespace morvane
