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
#include <vector>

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

// Temporary names that stand already with this process's id (left by an earlier process of
// the same id) are passed over, never a reason to fail, and left as they are.
TEST_F(OutputTargets, TemporaryNamesThatStandAlreadyArePassedOver) {
    const std::string out = (dir_ / "out.pos").string();
    shell("cd '" + dir_.string() + "' && exec sh -c 'for n in 0 1 2; do : >.out.pos.$$.$n.tmp; done; exec \"$0\" \"$@\"' " +
          morvane(out));
    EXPECT_EQ(status_, 0) << readAll(dir_ / "shell.err");
    EXPECT_EQ(readAll(out), expected_);
    size_t left = 0;
    for (const auto& e : fs::directory_iterator(dir_)) left += e.path().filename().string().ends_with(".tmp");
    EXPECT_EQ(left, 3u);
}

// Every output kind against every input of the run, by its path, through "..", a symbolic
// link and a hard link: refused before anything is read or written (exit 1, the output and
// the input named), the input unchanged. The program runs from a copy of its own, so that
// a fault writes over nothing of the build.
struct OutputKind {
    const char* name;
    std::vector<std::string> args;
};

void PrintTo(const OutputKind& kind, std::ostream* os) { *os << kind.name; }

class OutputOverInput : public ::testing::TestWithParam<OutputKind> {
protected:
    void SetUp() override {
        fs::create_directories(prog_);
        fs::create_directories(flight_ / "sub");
        fs::copy_file(MORVANE_CLI, prog_ / "morvane");
        for (const auto& e : fs::directory_iterator(MORVANE_SAMPLE_FLIGHT)) fs::copy_file(e.path(), flight_ / e.path().filename());
        fs::rename(flight_ / "IMG_0006.JPG", flight_ / "IMG_0006.jpeg");
        std::ofstream(prog_ / "P_Morvane.ini", std::ios::binary) << "[Morvane_Setup_Value]\r\n";
    }
    morvane::testing::TempFolder tmp_;
    fs::path prog_ = tmp_.path() / "prog", flight_ = tmp_.path() / "f";
};

TEST_P(OutputOverInput, IsRefusedAndTheInputStays) {
    const fs::path log = flight_ / "flight.log";
    const struct {
        std::string what;
        fs::path input;
    } inputs[] = {{"the log", log},
                  {"the photo", flight_ / "IMG_0002.JPG"},
                  {"the photo", flight_ / "IMG_0006.jpeg"},
                  {"the settings file", prog_ / "P_Morvane.ini"},
                  {"the program", prog_ / "morvane"}};
    for (const auto& in : inputs) {
        const std::string before = readAll(in.input);
        fs::remove(tmp_.path() / "sym"), fs::remove(tmp_.path() / "hard");
        fs::create_symlink(in.input, tmp_.path() / "sym");
        fs::create_hard_link(in.input, tmp_.path() / "hard");
        const std::string viaDots = (in.input.parent_path() / ".." / in.input.parent_path().filename() / in.input.filename()).string();
        for (const std::string& out : {in.input.string(), viaDots, (tmp_.path() / "sym").string(), (tmp_.path() / "hard").string()}) {
            std::vector<std::string> args = GetParam().args;
            args.insert(args.end(), {"-o", out, log.string()});
            const auto r = morvane::testing::runProgram((prog_ / "morvane").string(), args, tmp_.path());
            EXPECT_EQ(r.status, 1) << in.input << " as " << out;
            EXPECT_EQ(r.err.rfind("morvane: " + out + ": is " + in.what + " ", 0), 0u) << r.err;
            EXPECT_NE(r.err.find(in.input.filename().string()), std::string::npos) << r.err;
            EXPECT_EQ(readAll(in.input), before) << in.input << " as " << out;
        }
    }
    // Standard output onto the log: ">>" would append the result to the log being read.
    const std::string before = readAll(log);
    std::vector<std::string> args = GetParam().args;
    std::string cmd = morvane::testing::quoted((prog_ / "morvane").string());
    for (const auto& a : args) cmd += " " + morvane::testing::quoted(a);
    cmd += " " + morvane::testing::quoted(log.string()) + " >>" + morvane::testing::quoted(log.string()) + " 2>/dev/null";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 1);
    EXPECT_EQ(readAll(log), before);
}

// The log read from standard input is an input too, whichever way the output names it.
TEST_F(OutputTargets, StandardInputIsAnInput) {
    const fs::path log = dir_ / "flight.log";
    fs::copy_file(kLog, log);
    const std::string before = readAll(log);
    const std::string cli = "'" MORVANE_CLI "' -q -f 4-5 ";
    for (const std::string& run : {cli + "-o '" + log.string() + "' - <'" + log.string() + "'",
                                   cli + "- <'" + log.string() + "' >>'" + log.string() + "'"}) {
        shell(run);
        EXPECT_EQ(WEXITSTATUS(status_), 1) << run;
        EXPECT_NE(readAll(dir_ / "shell.err").find("is standard input, the log"), std::string::npos) << readAll(dir_ / "shell.err");
        EXPECT_EQ(readAll(log), before) << run;
    }
}

// The settings file of the user's folder (where an installed program keeps it) is an input.
TEST_F(OutputTargets, TheUsersSettingsFileIsAnInput) {
    fs::create_directories(dir_ / "cfg" / "morvane");
    const fs::path settings = dir_ / "cfg" / "morvane" / "P_Morvane.ini";
    std::ofstream(settings, std::ios::binary) << "[Morvane_Setup_Value]\r\n";
    shell("XDG_CONFIG_HOME='" + (dir_ / "cfg").string() + "' " + morvane(settings.string()));
    EXPECT_EQ(WEXITSTATUS(status_), 1);
    EXPECT_NE(readAll(dir_ / "shell.err").find("is the settings file " + settings.string()), std::string::npos)
        << readAll(dir_ / "shell.err");
    EXPECT_EQ(readAll(settings), "[Morvane_Setup_Value]\r\n");
}

INSTANTIATE_TEST_SUITE_P(Kinds, OutputOverInput,
                         ::testing::Values(OutputKind{"survey", {"-q", "-f", "4-5"}}, OutputKind{"convert", {"-q", "--convert"}},
                                           OutputKind{"check", {"--check"}}, OutputKind{"pairing", {"-q", "--pair-by-time"}},
                                           OutputKind{"odm", {"-q", "--format", "odm"}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace morvane
