// The photo census taken beside the read: the same first photo and count as the census taken
// before it, and its status line still the first thing written: before the read's wait
// message on a terminal, before the read's own status line, and before a failure of the read.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "cli/census_beside.h"
#include "cli/command_line.h"
#include "core/platform/codec.h"
#include "core/platform/listing_reuse.h"
#include "core/texts.h"
#include "tests/support/pty.h"
#include "tests/support/temp_folder.h"

namespace morvane::cli {
namespace {

// Photos in an order that listing sorts (img_0001 before IMG_0002), a folder with a photo's
// name (counted, never the first photo) and a file that is no photo.
class CensusBesideRead : public ::testing::Test {
protected:
    void SetUp() override {
        tmp_.write("IMG_0002.JPG", "x");
        tmp_.write("img_0001.jpg", "x");
        tmp_.mkdir("d.jpg");
        tmp_.write("notes.txt", "x");
        // Enough lines for two progress lines; a CAM line kept now and then.
        std::string log;
        for (int i = 0; i < 250000; ++i) log += i % 1000 ? "GPS, 1, 2\r\n" : "CAM, 1, 2, 3\r\n";
        log_ = tmp_.write("flight.log", log).string();
    }

    // The status line of the census: the first photo and the count, in UTF-8.
    std::string censusLine() const {
        const PhotoCensus c = takePhotoCensus(tmp_.dir());
        return cp936ToUtf8(c.firstPhotoName + "  " + texts::photoTotal(c.count)) + "\n";
    }

    int run(std::vector<std::string> args, std::FILE* err) {
        args.insert(args.begin(), "morvane");
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        return runCommandLine(static_cast<int>(args.size()), argv.data(), err);
    }

    static std::string readBack(std::FILE* file) {
        std::rewind(file);
        std::string text;
        for (int c; (c = std::fgetc(file)) != EOF;) text += static_cast<char>(c);
        std::fclose(file);
        return text;
    }

    testing::TempFolder tmp_;
    std::string log_;
};

TEST_F(CensusBesideRead, CountsAsTheCensusTakenFirst) {
    const PhotoCensus first = takePhotoCensus(tmp_.dir());
    EXPECT_EQ(first.firstPhotoName, "img_0001.jpg");
    EXPECT_EQ(first.count, 3);
    for (const bool scoped : {false, true}) {
        std::optional<ListingReuse> scope;
        if (scoped) scope.emplace();
        CensusBeside beside(tmp_.dir(), true);
        const PhotoCensus& got = beside.take();
        EXPECT_EQ(got.firstPhotoName, first.firstPhotoName);
        EXPECT_EQ(got.count, first.count);
        // Asked again, the same census, not a second one.
        EXPECT_EQ(&beside.take(), &got);
    }
    CensusBeside missing(tmp_.dir() + "gone/", true);
    EXPECT_EQ(missing.take().count, 0);
    EXPECT_TRUE(missing.take().firstPhotoName.empty());
}

TEST_F(CensusBesideRead, ItsStatusLineComesBeforeTheReadOnATerminal) {
    testing::Pty pty;
    ASSERT_NE(pty.terminal(), nullptr);
    const std::string out = (tmp_.path() / "out.pos").string();
    ASSERT_EQ(run({"-f", "2-3", "-o", out, log_}, pty.terminal()), 0);
    const std::string shown = pty.drain();
    const std::string wait = "\r" + cp936ToUtf8(texts::waitReading()) + "\x1b[K";
    EXPECT_EQ(shown.substr(0, censusLine().size() + wait.size()), censusLine() + wait) << shown;
    EXPECT_NE(shown.find(cp936ToUtf8(texts::readProgress(200000))), std::string::npos) << shown;
}

TEST_F(CensusBesideRead, ItsStatusLineComesFirstOffATerminal) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string after;  // what follows the census's line
    };
    const std::string out = (tmp_.path() / "out.pos").string();
    const std::string folderAsLog = tmp_.dir() + "d.jpg";
    const std::vector<Case> cases = {
        {"read", {"-f", "2-3", "--no-photos", "-o", out, log_}, "250000/250\n"},
        {"photos", {"-f", "2-3", "-o", out, log_}, "250000/250\n"},
        {"unreadable log", {"-f", "2-3", "--photos", tmp_.dir(), "-o", out, folderAsLog}, "morvane: "},
        {"nothing kept", {"-f", "2-3", "-k", "XYZ", "--photos", tmp_.dir(), "-o", out, log_}, "250000/0\nmorvane: "},
    };
    for (const Case& c : cases) {
        const std::string err = readBack([&] {
            std::FILE* f = std::tmpfile();
            run(c.args, f);
            return f;
        }());
        EXPECT_EQ(err.substr(0, censusLine().size() + c.after.size()), censusLine() + c.after) << c.name << ": " << err;
    }
}

}  // namespace
}  // namespace morvane::cli
