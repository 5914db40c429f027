// The command line speaks as it always has, whatever language a window of the same process
// shows: the same status lines, warnings, failures and outputs, byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "core/language.h"
#include "tests/support/file_bytes.h"
#include "tests/support/program_run.h"
#include "tests/support/shown_language.h"

namespace fs = std::filesystem;

namespace morvane::cli {
namespace {

// Calls runCommandLine inside the test process, once with Chinese and once with English as the
// shown language, and requires the same status, error text and output file from both. A test
// prepares its inputs in the scratch folder and hands the arguments to expectTheSame, which has
// runUnder make the two runs and then compares their Outputs. A piece of the message can go along,
// so that two runs failing alike for some other reason do not pass.
struct Outputs {
    int status;
    std::string err;
    std::string out;
};

class CommandLineLanguage : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart; clearing the folder
        // first drops what a run that died before TearDown left behind.
        dir_ = fs::temp_directory_path() / ("morvane-language-" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    Outputs runUnder(Language language, std::vector<std::string> args) {
        const testing::ShownLanguage shown(language);
        const fs::path out = dir_ / "out.txt";
        // Without this, a run that writes no output would be credited with the bytes of the run
        // before it.
        fs::remove(out);
        args.insert(args.begin(), {"morvane", "-o", out.string()});
        std::vector<char*> argv;
        // The pointers lead into the strings of args, so args must not change from here on; that
        // is why the program name and -o were inserted first. The closing null is not counted in
        // the size passed.
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::FILE* err = std::tmpfile();
        const int status = runCommandLine(static_cast<int>(args.size()), argv.data(), err, {});
        // A stream just written must be repositioned before it is read, and the text starts at the
        // beginning.
        std::rewind(err);
        std::string text;
        for (int c; (c = std::fgetc(err)) != EOF;) text += static_cast<char>(c);
        std::fclose(err);
        return {status, text, testing::readBytes(out)};
    }

    // The run under English gives what it gives under Chinese.
    void expectTheSame(const std::vector<std::string>& args, const std::string& errHolds) {
        const Outputs chinese = runUnder(Language::Chinese, args);
        const Outputs english = runUnder(Language::English, args);
        // The text is looked for in the Chinese run alone; the equality below carries it over to
        // the English one.
        EXPECT_NE(chinese.err.find(errHolds), std::string::npos) << chinese.err;
        EXPECT_EQ(english.status, chinese.status);
        EXPECT_EQ(english.err, chinese.err);
        EXPECT_EQ(english.out, chinese.out);
        EXPECT_EQ(shownLanguage(), Language::Chinese);
    }

    fs::path dir_;
};

void write(const fs::path& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

const std::string kLog = std::string(MORVANE_SAMPLE_FLIGHT) + "/flight.log";
const std::string kCheckLog = std::string(MORVANE_CHECK_FLIGHT) + "/flight.log";

TEST_F(CommandLineLanguage, TheSurveysStatusLinesAndResult) { expectTheSame({"-f", "4-5", kLog}, "图"); }

TEST_F(CommandLineLanguage, TheDamageWarnings) {
    const fs::path bin = dir_ / "damaged.bin";
    ASSERT_EQ(std::system((testing::quoted(MORVANE_GENERATOR) + " sample " + testing::quoted(bin.string()) +
                           " - --damage garbage --damage undecodable > /dev/null")
                              .c_str()),
              0);
    expectTheSame({"-q", "-f", "4-5", bin.string()}, "日志有损坏");
    const fs::path cut = dir_ / "cut.log";
    // The last line has two fields against four before it, and no line end.
    write(cut, "CAM, 1, 2, 3\r\nCAM, 4");
    expectTheSame({"-q", "-f", "4-5", "--no-photos", cut.string()}, "截断");
}

TEST_F(CommandLineLanguage, TheFailures) {
    const fs::path notBinary = dir_ / "junk.bin";
    write(notBinary, std::string("\xA3\x95\x80\x01\x02\x03", 6));
    expectTheSame({"-q", "-f", "4-5", notBinary.string()}, "Not a readable binary log");
    // The keyword ends in a four-byte UTF-8 character, which code page 936 cannot hold.
    expectTheSame({"-q", "-f", "4-5", "-k", "CAM\xF0\x9F\x98\x80", kLog}, "code page 936");
    expectTheSame({"-q", "-f", "4-5", "--photos", (dir_ / "none").string(), kLog}, "Cannot list the photo folder");
    expectTheSame({"-q", "--format", "odm", "--crs", "EPSG:2154", kCheckLog}, "does not cover this flight");
    const std::string columns = "%  GPST  latitude(deg) longitude(deg)  height(m)   Q  ns\n";
    const fs::path tokyo = dir_ / "tokyo.pos", single = dir_ / "single.pos";
    // The two position files fail for different reasons: this one has quality 1 but names the
    // Tokyo datum, the next has no datum line but quality 5.
    write(tokyo, "% (lat/lon/height=Tokyo/ellipsoidal,Q=1:fix)\n" + columns + "2024/02/06 07:30:00.000 30.3 100.0 604.1 1 14\n");
    write(single, columns + "2024/02/06 07:30:00.000 30.3 100.0 604.1 5 14\n");
    expectTheSame({"-q", "--check", "--positions", tokyo.string(), "--photos", dir_.string()}, "Tokyo datum");
    expectTheSame({"-q", "--check", "--positions", single.string(), "--photos", dir_.string()}, "--min-quality");
}

TEST_F(CommandLineLanguage, TheChecksReportAndExport) {
    expectTheSame({"--check", kCheckLog}, "");
    expectTheSame({"--format", "pix4d", kCheckLog}, "");
}

}  // namespace
}  // namespace morvane::cli
