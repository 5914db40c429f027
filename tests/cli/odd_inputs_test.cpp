// Odd inputs and outputs of the command line say what happened: out of memory, a socket as
// the log, a full device under --help, --version and --check -o, a file that is not a log
// under --check; "-" as the LOG is standard input.
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/program_run.h"

namespace fs = std::filesystem;

namespace morvane {
namespace {

using morvane::testing::quoted;
using morvane::testing::readAll;

// Feeds the command-line program unusual logs and outputs and checks that it ends with the right
// status and an exact message. Tests that need only arguments call the fixture's run; those that
// need a memory limit, a redirection or a pipe go through shell, whose standard error is then read
// with err. Files are made in the fixture's dir_, and the sample flight is only read.
const std::string kLog = std::string(MORVANE_SAMPLE_FLIGHT) + "/flight.log";

class OddInputs : public morvane::testing::ProgramTest {
protected:
    // A shell command's exit status, its standard error in dir_/err.
    int shell(const std::string& command) {
        // The parentheses make a subshell, so the redirection catches the errors of the whole
        // command, pipes and lists included, and a limit set inside it ends with it.
        const int w = std::system(("(" + command + ") 2>" + quoted((dir_ / "err").string())).c_str());
        return WIFEXITED(w) ? WEXITSTATUS(w) : -1;
    }
    // Holds the errors of the latest shell call; the next call replaces them.
    std::string err() const { return readAll(dir_ / "err"); }
};

TEST_F(OddInputs, OutOfMemoryNamesTheLogAndLeavesTheOutputFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer cannot run under an address space limit";
#else
    const std::string line = "CAM, 60000000, 200000000, 2300, 30.3484544, 100.004582, 572.21, 200.76, 571.64\r\n";
    {
        std::ofstream big(dir_ / "big.log", std::ios::binary);
        // The line is 80 bytes long, so the log comes to 32,000,000 bytes. The block closes the
        // stream before the program reads the file.
        for (int i = 0; i < 400000; ++i) big << line;
    }
    std::ofstream(dir_ / "out.pos", std::ios::binary) << "old\r\n";
    // The limit is in units of 1024 bytes, about 41 MB for the program's whole address space:
    // enough to start, but too little beside a 32 MB log.
    const int status = shell("ulimit -v 40000; " + quoted(MORVANE_CLI) + " -q -f 4-5 --no-photos -o " +
                             quoted((dir_ / "out.pos").string()) + " " + quoted((dir_ / "big.log").string()));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err(), "morvane: " + (dir_ / "big.log").string() + ": Out of memory.\n");
    // The old content must survive, so the output file may not be emptied before the result is
    // ready.
    EXPECT_EQ(readAll(dir_ / "out.pos"), "old\r\n");
#endif
}

TEST_F(OddInputs, ASocketAsTheLogIsSaidToBeOne) {
    const fs::path sock = dir_ / "sock";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // string::copy adds no NUL; the address was zeroed and one byte is kept back, so the path is
    // still terminated.
    sock.string().copy(addr.sun_path, sizeof addr.sun_path - 1);
    // Binding is what creates the socket's entry in the folder; nothing needs to listen on it.
    ASSERT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr), 0);
    for (const char* option : {"-f", "--convert", "--check"}) {
        std::vector<std::string> args{"-q", option};
        // Of the three options, -f alone takes a value; without one the socket would be read as
        // the field list.
        if (std::string(option) == "-f") args.push_back("4");
        args.push_back(sock.string());
        const auto r = run(args);
        EXPECT_EQ(r.status, 1) << option;
        EXPECT_EQ(r.err, "morvane: " + sock.string() + ": is a socket, not a file.\n") << option;
    }
    ::close(fd);
}

TEST_F(OddInputs, AFullDeviceFailsEveryOutput) {
    // Writes to /dev/full fail as on a disk without space. The arguments are shell text, since
    // some rows hold a redirection, and the message names standard output or the path given to -o.
    const struct {
        std::string args;
        std::string err;
    } rows[] = {
        {"--help >/dev/full", "morvane: standard output: Stream write error.\n"},
        {"--version >/dev/full", "morvane: standard output: Stream write error.\n"},
        {"--check -o /dev/full " + quoted(kLog), "morvane: /dev/full: Stream write error.\n"},
        {"-q --convert -o /dev/full " + quoted(kLog), "morvane: /dev/full: Stream write error.\n"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(shell(quoted(MORVANE_CLI) + " " + row.args), 1) << row.args;
        EXPECT_EQ(err(), row.err) << row.args;
    }
}

TEST_F(OddInputs, ADashReadsTheLogFromStandardInput) {
    const std::string fromFile = run({"-q", "-f", "4-5", "--no-photos", kLog}).out;
    ASSERT_FALSE(fromFile.empty());
    // The log is fed once as a redirected file, which can be repositioned, and once through a
    // pipe, which cannot. The second string is only a label for that case; its command is written
    // out below.
    for (const char* feed : {"<", "cat {} |"}) {
        std::string command = std::string(feed);
        const std::string log = quoted(kLog);
        command = command == "<" ? quoted(MORVANE_CLI) + " -q -f 4-5 --no-photos - < " + log
                                 : "cat " + log + " | " + quoted(MORVANE_CLI) + " -q -f 4-5 --no-photos -";
        const std::string out = (dir_ / "out").string();
        EXPECT_EQ(shell(command + " >" + quoted(out)), 0) << command << err();
        EXPECT_EQ(readAll(out), fromFile) << command;
    }
    // Its photos are those of the current folder.
    const std::string out = (dir_ / "out").string();
    EXPECT_EQ(shell("cd " + quoted(MORVANE_SAMPLE_FLIGHT) + " && " + quoted(MORVANE_CLI) + " -q -f 4-5 - <flight.log >" + quoted(out)), 0);
    EXPECT_EQ(readAll(out), run({"-q", "-f", "4-5", kLog}).out);
    // Finding the name at position 0 shows that photos were paired; otherwise two outputs without
    // photos could be equal too.
    EXPECT_EQ(readAll(out).rfind("IMG_0001.JPG    ", 0), 0u);
}

TEST_F(OddInputs, HelpListsEachOptionOnce) {
    const std::string help = run({"--help"}).out;
    for (const char* option : {"--columns", "--keyword", "--fields", "--photos", "--check", "--format"}) {
        size_t n = 0;
        // An option counts where two spaces or a comma and a space come before it and a space
        // after it. So --no-photos is not taken for --photos, and a quoted mention in a
        // description does not count.
        for (const char* before : {"  ", ", "})
            for (size_t at = help.find(before + std::string(option) + " "); at != std::string::npos;
                 at = help.find(before + std::string(option) + " ", at + 1))
                ++n;
        EXPECT_EQ(n, 1u) << option;
    }
}

TEST_F(OddInputs, CheckOnAFileThatIsNotALogSaysWhatIsWrong) {
    std::ofstream(dir_ / "notes.txt", std::ios::binary) << "shopping list\r\nmilk\r\n";
    const auto r = run({"--check", (dir_ / "notes.txt").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "morvane: " + (dir_ / "notes.txt").string() +
                         ": no line begins with the keyword 'CAM', so there are no triggers to check (is it a flight log?)\n");
}

TEST_F(OddInputs, ALogCutInItsLastLineIsToldOnce) {
    // The second line lacks both its line end and its fifth field, the two signs the warning names
    // together.
    std::ofstream(dir_ / "cut.log", std::ios::binary) << "CAM, 1, 30.3484544, 100.0045, 572.2\r\nCAM, 2, 30.3484,";
    const auto r = run({"-q", "--no-photos", "--no-extract", (dir_ / "cut.log").string()});
    EXPECT_EQ(r.status, 0);
    // The cut line is still passed on, and gets the line end it lacked.
    EXPECT_EQ(r.out, "CAM, 1, 30.3484544, 100.0045, 572.2\r\nCAM, 2, 30.3484,\r\n");
    EXPECT_EQ(r.err, "morvane: " + (dir_ / "cut.log").string() +
                         ": 日志的最后一行没有行尾，字段也比前一行少：日志可能被截断了，最后一行的数据可能不完整\n");
}

TEST_F(OddInputs, ColumnsRefuseAKeywordWhoseFormatChanges) {
    // Lat is the fourth field after the keyword in the first format and the sixth in the second,
    // where the fourth is Alt. One list of numbers for both would put 572.21 where a latitude
    // belongs.
    std::ofstream(dir_ / "two.log", std::ios::binary)
        << "FMT, 140, 25, CAM, QIHLL, TimeUS,GPSTime,GPSWeek,Lat,Lng\r\n"
           "CAM, 1, 200000000, 2300, 30.1, 100.1\r\n"
           "FMT, 140, 33, CAM, QIHeeLL, TimeUS,GPSTime,GPSWeek,Alt,RelAlt,Lat,Lng\r\n"
           "CAM, 2, 200000000, 2300, 572.21, 200.00, 30.2, 100.2\r\n"
           "CAM, 3, 200000000, 2300, 572.22, 200.01, 30.3, 100.3\r\n";
    const auto r = run({"-q", "--no-photos", "--columns", "Lat,Lng", (dir_ / "two.log").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "morvane: --columns: CAM changes its format in the log: QIHLL (TimeUS,GPSTime,GPSWeek,Lat,Lng) for line 1; "
                     "QIHeeLL (TimeUS,GPSTime,GPSWeek,Alt,RelAlt,Lat,Lng) for lines 2-3; one field list cannot serve both\n");
}

}  // namespace
}  // namespace morvane
