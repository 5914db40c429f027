// What may stand where a file is saved. The settings file and P_Morvane.txt are regular
// files, missing ones, or links to either (followed, the link stays); anything else is
// refused and left untouched. A chosen output may also be a FIFO or a character device,
// written where it stands. Only FIFOs, sockets and links of a temporary folder are used
// here: no test touches a real device node.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <thread>

#include "core/survey/commands.h"
#include "core/failures.h"
#include "core/paths.h"
#include "core/platform/file_writer.h"
#include "core/survey/settings_store.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/references.h"
#include "tests/support/temp_folder.h"

namespace morvane {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::runInChild;
using testing::TempFolder;

bool isFifo(const fs::path& p) { return fs::is_fifo(fs::symlink_status(p)); }

void makeFifo(const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); }

// A listening socket's node in the folder; the descriptor stays open for the test.
class SocketNode {
public:
    explicit SocketNode(const fs::path& p) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        p.string().copy(addr.sun_path, sizeof addr.sun_path - 1);
        ok_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~SocketNode() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return ok_; }

private:
    int fd_;
    bool ok_ = false;
};

// What replaceFile answers for each kind of target, and what stands there afterwards.
class SaveTargets : public ::testing::Test {
protected:
    TempFolder tmp;
};

TEST_F(SaveTargets, ALinkToARegularFileIsFollowedAndStaysALink) {
    for (const SaveTarget target : {SaveTarget::Fixed, SaveTarget::Chosen}) {
        const auto real = tmp.write("real.txt", "old");
        fs::remove(tmp.path() / "link.txt");
        fs::create_symlink("real.txt", tmp.path() / "link.txt");  // relative, taken in the link's folder
        ASSERT_EQ(replaceFile(tmp.dir() + "link.txt", "new", target), WriteFailure::None);
        EXPECT_TRUE(fs::is_symlink(tmp.path() / "link.txt"));
        EXPECT_EQ(readBytes(real), "new");
    }
}

TEST_F(SaveTargets, ADanglingLinkGetsTheFileItNames) {
    for (const SaveTarget target : {SaveTarget::Fixed, SaveTarget::Chosen}) {
        fs::remove_all(tmp.path() / "sub");
        tmp.mkdir("sub");
        fs::remove(tmp.path() / "link.txt");
        fs::create_symlink(tmp.path() / "sub" / "missing.txt", tmp.path() / "link.txt");
        ASSERT_EQ(replaceFile(tmp.dir() + "link.txt", "new", target), WriteFailure::None);
        EXPECT_TRUE(fs::is_symlink(tmp.path() / "link.txt"));
        EXPECT_EQ(readBytes(tmp.path() / "sub" / "missing.txt"), "new");
    }
}

TEST_F(SaveTargets, ALinkChainAndALinkLoop) {
    const auto real = tmp.write("real.txt", "old");
    fs::create_symlink(real, tmp.path() / "one");
    fs::create_symlink("one", tmp.path() / "two");
    ASSERT_EQ(replaceFile(tmp.dir() + "two", "new"), WriteFailure::None);
    EXPECT_EQ(readBytes(real), "new");
    EXPECT_TRUE(fs::is_symlink(tmp.path() / "one"));
    fs::create_symlink("loop", tmp.path() / "loop");
    EXPECT_EQ(replaceFile(tmp.dir() + "loop", "x"), WriteFailure::Create);
    EXPECT_TRUE(fs::is_symlink(tmp.path() / "loop"));
}

TEST_F(SaveTargets, AFixedFileThatIsAFifoOrASocketIsRefusedAndLeftAlone) {
    makeFifo(tmp.path() / "pipe");
    fs::create_symlink(tmp.path() / "pipe", tmp.path() / "link-to-pipe");
    const SocketNode socket(tmp.path() / "sock");
    ASSERT_TRUE(socket.ok());
    for (const char* name : {"pipe", "link-to-pipe", "sock"}) {
        // A write into the FIFO would block without a reader: the alarm ends such a child.
        EXPECT_EQ(runInChild([&] {
                      ::alarm(10);
                      return static_cast<int>(replaceFile(tmp.dir() + name, "[x]\r\n", SaveTarget::Fixed));
                  }),
                  static_cast<int>(WriteFailure::Create))
            << name;
    }
    EXPECT_TRUE(isFifo(tmp.path() / "pipe"));
    EXPECT_TRUE(fs::is_symlink(tmp.path() / "link-to-pipe"));
    EXPECT_TRUE(fs::is_socket(tmp.path() / "sock"));
}

TEST_F(SaveTargets, AChosenFifoIsWrittenWhereItStands) {
    makeFifo(tmp.path() / "pipe");
    std::string read;
    std::thread reader([&] {
        const int fd = ::open((tmp.path() / "pipe").c_str(), O_RDONLY);
        char buf[256];
        for (ssize_t n; fd >= 0 && (n = ::read(fd, buf, sizeof buf)) > 0;) read.append(buf, static_cast<size_t>(n));
        if (fd >= 0) ::close(fd);
    });
    EXPECT_EQ(replaceFile(tmp.dir() + "pipe", "P1.jpg    5,\r\n", SaveTarget::Chosen), WriteFailure::None);
    reader.join();
    EXPECT_EQ(read, "P1.jpg    5,\r\n");
    EXPECT_TRUE(isFifo(tmp.path() / "pipe"));
}

TEST_F(SaveTargets, AChosenSocketIsRefused) {
    const SocketNode socket(tmp.path() / "sock");
    ASSERT_TRUE(socket.ok());
    EXPECT_EQ(replaceFile(tmp.dir() + "sock", "x", SaveTarget::Chosen), WriteFailure::Create);
    EXPECT_TRUE(fs::is_socket(tmp.path() / "sock"));
}

// The same rules through the commands: start-up never writes INI text into a FIFO (nor
// waits on it), and 存盘 refuses a FIFO in the place of P_Morvane.txt.
class FilesBesideTheProgram : public ::testing::Test {
protected:
    FilesBesideTheProgram() { survey.ExeDir = tmp.path().string(); }
    TempFolder tmp;
    Survey survey;
};

TEST_F(FilesBesideTheProgram, ASettingsFifoIsUnableToWriteAndStaysAFifo) {
    makeFifo(settingsFilePath(survey.ExeDir));
    const int code = runInChild([&] {
        ::alarm(10);
        try {
            LoadCamSetV(survey);
            return 1;
        } catch (const EIniFileException& e) {
            if (e.message() != "Unable to write to " + settingsFilePath(survey.ExeDir)) return 2;
        }
        // Flag 1's repair is the one that failed; its default is 0, the rest were never loaded.
        for (int n = 1; n <= 20; ++n)
            if (survey.CamSetV[n] != 0) return 10 + n;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(isFifo(settingsFilePath(survey.ExeDir)));
}

TEST_F(FilesBesideTheProgram, SettingsBehindALinkAreRepairedThroughIt) {
    tmp.mkdir("real");
    const std::string real = tmp.dir() + "real/settings.ini";
    fs::create_symlink(real, settingsFilePath(survey.ExeDir));  // dangling: the file is created
    LoadCamSetV(survey);
    EXPECT_TRUE(fs::is_symlink(settingsFilePath(survey.ExeDir)));
    const std::string first = readBytes(real);
    EXPECT_TRUE(first.starts_with("[Morvane_Setup_Value]\r\nCamSetV_1=0\r\n")) << first;
    Survey again;
    again.ExeDir = survey.ExeDir;
    SaveCamSetV(again, 1, 1);  // through the link to the regular file now
    EXPECT_TRUE(fs::is_symlink(settingsFilePath(survey.ExeDir)));
    EXPECT_TRUE(readBytes(real).starts_with("[Morvane_Setup_Value]\r\nCamSetV_1=1\r\n"));
}

TEST_F(FilesBesideTheProgram, AnOutputFifoCannotBeCreatedAndStaysAFifo) {
    makeFifo(outputFilePath(survey.ExeDir));
    const int code = runInChild([&] {
        ::alarm(10);
        MemoryScreen screen;
        testing::ScriptedBoxes boxes;
        screen.memo().setText("P1.jpg    5,\r\n");
        try {
            saveResult(survey, screen, boxes);
            return 1;
        } catch (const EFCreateError& e) {
            return e.message() == "Cannot create file " + outputFilePath(survey.ExeDir) && boxes.shown.empty() ? 0 : 2;
        }
    });
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(isFifo(outputFilePath(survey.ExeDir)));
}

}  // namespace
}  // namespace morvane
