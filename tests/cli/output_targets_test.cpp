// Where -o writes: standard output itself for "-" and "/dev/stdout" (so ">>" appends), a
// FIFO where it stands, through links to the file they name; a socket is refused.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "core/error_texts.h"
#include "tests/support/program_run.h"
#include "tests/support/temp_folder.h"

namespace fs = std::filesystem;

namespace morvane {
namespace {

const std::string kLog = std::string(MORVANE_SAMPLE_FLIGHT) + "/flight.log";

using morvane::testing::readAll;

class OutputTargets : public ::testing::Test {
protected:
    void SetUp() override {
        expected_ = shell("'" MORVANE_CLI "' -q -f 4-5 '" + kLog + "'");
        ASSERT_EQ(std::count(expected_.begin(), expected_.end(), '\n'), 6);
    }

    // Runs a shell command; its standard output, and its status in status_.
    std::string shell(const std::string& command) {
        const std::string out = (dir_ / "shell.out").string();
        status_ = std::system(("(" + command + ") >'" + out + "' 2>'" + (dir_ / "shell.err").string() + "'").c_str());
        return readAll(out);
    }
    std::string morvane(const std::string& output) { return "'" MORVANE_CLI "' -q -f 4-5 -o '" + output + "' '" + kLog + "'"; }

    morvane::testing::TempFolder tmp_;  // a folder of each test's own, removed after it
    fs::path dir_ = tmp_.path();
    std::string expected_;
    int status_ = -1;
};

TEST_F(OutputTargets, StandardOutputIsWrittenAsItStandsAndAppends) {
    const fs::path all = dir_ / "all.pos";
    std::ofstream(all, std::ios::binary) << "earlier flight\r\n";
    for (const char* name : {"/dev/stdout", "-"}) {
        shell(morvane(name) + " >> '" + all.string() + "'");
        EXPECT_EQ(status_, 0) << name;
    }
    EXPECT_EQ(readAll(all), "earlier flight\r\n" + expected_ + expected_);
    EXPECT_EQ(shell(morvane("-")), expected_);
}

TEST_F(OutputTargets, AFifoIsWrittenWhereItStands) {
    const fs::path pipe = dir_ / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_EQ(shell("cat '" + pipe.string() + "' & " + morvane(pipe.string()) + "; s=$?; wait; exit $s"), expected_);
    EXPECT_EQ(status_, 0);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(pipe)));
}

TEST_F(OutputTargets, LinksAreFollowedAndStayLinks) {
    std::ofstream(dir_ / "real.pos") << "old";
    fs::create_symlink("real.pos", dir_ / "link.pos");
    fs::create_symlink(dir_ / "new.pos", dir_ / "dangling.pos");
    for (const char* name : {"link.pos", "dangling.pos"}) {
        shell(morvane((dir_ / name).string()));
        EXPECT_EQ(status_, 0) << name;
        EXPECT_TRUE(fs::is_symlink(dir_ / name)) << name;
    }
    EXPECT_EQ(readAll(dir_ / "real.pos"), expected_);
    EXPECT_EQ(readAll(dir_ / "new.pos"), expected_);
}

TEST_F(OutputTargets, ASocketIsRefused) {
    const fs::path sock = dir_ / "sock";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    sock.string().copy(addr.sun_path, sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    shell(morvane(sock.string()));
    EXPECT_EQ(WEXITSTATUS(status_), 1);
    EXPECT_EQ(readAll(dir_ / "shell.err"), "morvane: " + std::string(kCannotCreateFile) + sock.string() + ".\n");
    EXPECT_TRUE(fs::is_socket(sock));
    ::close(fd);
}

}  // namespace
}  // namespace morvane
