// morvane --convert, and binary logs on the command line: the generator's binary flights
// convert to their text form byte for byte, with the damage it made reported.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace morvane {
namespace {

// Runs the command-line program and the flight generator as child processes through the shell,
// then compares exit status, standard output, standard error and written files with what is
// expected. The fixture's run quotes the arguments, sends both streams to files in the test's own
// folder and reads them back into an Outcome. The generator writes a flight in binary and text
// form and prints the counts of the damage it made, so its own output is the reference for the
// conversion and its warnings.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string quote(const std::string& s) {
    std::string q = "'";
    // A single quote cannot stand inside single quotes, so each one closes the quoting, adds an
    // escaped quote and opens it again: it's becomes 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

struct Outcome {
    int status = -1;
    std::string out, err;
};

class Convert : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the folder's name, so tests running at once in separate
        // processes do not share files.
        dir_ = fs::temp_directory_path() / ("morvane-convert-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    Outcome run(const std::string& program, const std::vector<std::string>& args) {
        std::string cmd = quote(program);
        for (const auto& a : args) cmd += " " + quote(a);
        // Standard input is empty, so a program that reads it meets the end at once instead of
        // waiting. Both output files are replaced by each run.
        cmd += " >" + quote((dir_ / "out").string()) + " 2>" + quote((dir_ / "err").string()) + " </dev/null";
        const int w = std::system(cmd.c_str());
        // A status of -1 means the shell did not exit normally; it cannot be confused with an exit
        // code, which is 0 to 255.
        return {WIFEXITED(w) ? WEXITSTATUS(w) : -1, slurp(dir_ / "out"), slurp(dir_ / "err")};
    }
    Outcome morvane(const std::vector<std::string>& args) { return run(MORVANE_CLI, args); }
    fs::path write(const std::string& name, const std::string& bytes) {
        // The unnamed stream is closed at the end of this statement, so the bytes are in the file
        // before a program is started on it.
        std::ofstream(dir_ / name, std::ios::binary) << bytes;
        return dir_ / name;
    }

    fs::path dir_;
};

TEST_F(Convert, TheBinarySampleBecomesTheTextSample) {
    const std::string bin = std::string(MORVANE_SAMPLE_FLIGHT) + "-bin/flight.bin";
    const Outcome r = morvane({"-q", "--convert", bin, "-o", (dir_ / "flight.txt").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(slurp(dir_ / "flight.txt"), slurp(std::string(MORVANE_SAMPLE_FLIGHT) + "/flight.log"));
}

TEST_F(Convert, ATextLogComesOutUnderTheLineRulesWithoutNul) {
    // The length of 10 is given because a plain literal would end at the NUL. The lone CR and the
    // NUL vanish, the empty line stays, and E gains the line end it lacked: four lines, each
    // closed by CR LF.
    const fs::path log = write("t.log", std::string("A\rB\nC\0D\n\nE", 10));
    const Outcome r = morvane({"--convert", log.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "AB\r\nCD\r\n\r\nE\r\n");
    EXPECT_EQ(r.err, "4/4\n");
}

TEST_F(Convert, AnEmptyLogIsAnEmptyOutput) {
    const fs::path log = write("empty.log", "");
    const Outcome r = morvane({"-q", "--convert", log.string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

TEST_F(Convert, TakesNoSurveyOption) {
    const fs::path log = write("t.log", "CAM, 1\r\n");
    // Each option is added alone to a conversion that is otherwise valid, so the status 2 can be
    // put down to that option.
    for (const std::vector<std::string>& extra : std::vector<std::vector<std::string>>{
             {"-k", "GPS"}, {"-f", "1-3"}, {"--photos", dir_.string()}, {"--no-extract"}, {"--no-photos"}}) {
        std::vector<std::string> args{"--convert", log.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const Outcome r = morvane(args);
        EXPECT_EQ(r.status, 2) << extra[0];
        EXPECT_EQ(r.out, "");
    }
}

TEST_F(Convert, ABinaryStartWithoutTheFmtOfFmtIsAnError) {
    const fs::path log = write("bad.log", std::string("\xA3\x95\x80", 3) + std::string(200, 'x'));
    // Conversion and survey must refuse the same bytes with the same message, and neither may have
    // written output by then.
    for (const bool convert : {true, false}) {
        const Outcome r = convert ? morvane({"-q", "--convert", log.string()}) : morvane({"-q", "-f", "1", log.string()});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        EXPECT_NE(r.err.find("Not a readable binary log"), std::string::npos) << r.err;
    }
}

// Every mode of the generator with each kind of damage: the conversion is the text form it
// wrote, and standard error tells the damage it made.
TEST_F(Convert, EveryGeneratedFlightConvertsToItsTextForm) {
    const std::vector<std::string> damages{"", "cut", "garbage", "unknown", "overrun", "shortfmt", "undecodable", "early"};
    for (const char* mode : {"sample", "eras"}) {
        for (const std::string& d : damages) {
            std::vector<std::string> gen{mode, (dir_ / "f.bin").string(), (dir_ / "f.txt").string()};
            if (!d.empty()) gen.insert(gen.end(), {"--damage", d});
            const Outcome g = run(MORVANE_GENERATOR, gen);
            // A failed assertion leaves the whole test, not just this round, since later rounds
            // would compare stale files.
            ASSERT_EQ(g.status, 0) << g.err;
            const Outcome r = morvane({"-q", "--convert", (dir_ / "f.bin").string(), "-o", (dir_ / "conv.txt").string()});
            EXPECT_EQ(r.status, 0) << mode << " " << d;
            EXPECT_EQ(slurp(dir_ / "conv.txt"), slurp(dir_ / "f.txt")) << mode << " " << d;
            long long places = 0, bytes = 0, undecodable = 0;
            // With damage the generator prints three counts: places skipped, bytes skipped and
            // undecodable messages. Without damage it prints nothing, and sscanf answers EOF.
            ASSERT_EQ(std::sscanf(g.out.c_str(), "%lld %lld %lld", &places, &bytes, &undecodable), d.empty() ? EOF : 3);
            if (d.empty()) {
                EXPECT_EQ(r.err, "");
                continue;
            }
            std::string want = "morvane: " + (dir_ / "f.bin").string() + ": ";
            // The expected warning is built from those counts. One place of 7 bytes with no
            // undecodable message gives only the first part; the separator appears when both parts
            // do.
            if (places) want += "日志有损坏：跳过了 " + std::to_string(places) + " 处，共 " + std::to_string(bytes) + " 字节";
            if (places && undecodable) want += "；";
            if (undecodable) want += std::to_string(undecodable) + " 条消息的格式无法解码，已略过";
            EXPECT_EQ(r.err, want + "\n") << mode << " " << d;
        }
    }
}

TEST_F(Convert, TheSurveyOfADamagedBinaryLogWarnsAndGoesOn) {
    const Outcome g = run(MORVANE_GENERATOR, {"sample", (dir_ / "f.log").string(), "-", "--damage", "garbage"});
    ASSERT_EQ(g.status, 0);
    const Outcome r = morvane({"-q", "-f", "4,5", "--no-photos", (dir_ / "f.log").string()});
    EXPECT_EQ(r.status, 0) << r.err;
    // The 26 characters are the first line's two fields up to its CR. A shorter output makes
    // substr return less, so the test fails without an exception.
    EXPECT_EQ(r.out.substr(0, 26), " 30.3484552, 100.0047125,\r");
    EXPECT_NE(r.err.find("跳过了 1 处，共 7 字节"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace morvane
