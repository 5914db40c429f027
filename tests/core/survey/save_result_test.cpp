/*
 * Checks saveResult, which writes the working text to P_Morvane.txt in the program's folder and
 * confirms it in a box. The fixture makes a temporary folder the program's folder, and save()
 * loads the memo and runs the command. A failed save must throw, EFCreateError if the file cannot
 * be made and EWriteError if writing stops, and must show no box. Cases that need a restricted
 * process run in a child, whose exit code carries the verdict back.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>
#include <functional>
#include <string>

#include "core/survey/commands.h"
#include "core/failures.h"
#include "core/paths.h"
#include "core/platform/codec.h"
#include "core/texts.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"
#include "tests/support/references.h"

namespace morvane {
namespace {

using testing::readBytes;
using testing::runInChild;
using testing::ScriptedBoxes;
using testing::TempFolder;

class SaveResult : public ::testing::Test {
protected:
    SaveResult() { survey.ExeDir = folder.path().string(); }
    // Worked out from ExeDir at each call, so a test that moves ExeDir moves the expected file
    // with it.
    std::string path() const { return outputFilePath(survey.ExeDir); }
    std::string saved() const { return readBytes(path()); }
    void save(const std::string& text) {
        screen.memo().setText(text);
        saveResult(survey, screen, boxes);
    }
    // Each box shown so far is the confirmation of a save to path().
    void expectConfirmations(size_t count) const {
        ASSERT_EQ(boxes.shown.size(), count);
        for (const auto& box : boxes.shown) {
            EXPECT_EQ(box.text, texts::savedPrefix() + path());
            EXPECT_EQ(box.caption, texts::hintCaption());
            EXPECT_EQ(box.flags, MB_OK);
        }
    }

    TempFolder folder;
    Survey survey;
    MemoryScreen screen;
    ScriptedBoxes boxes;
};

TEST_F(SaveResult, InitialTextIsSavedAndConfirmed) {
    // The memo is not set first: a new MemoryScreen already holds "Memo1\r\n", and saving must
    // leave it there.
    saveResult(survey, screen, boxes);
    EXPECT_EQ(saved(), "Memo1\r\n");
    expectConfirmations(1);
    EXPECT_EQ(boxes.shown[0].text, utf8ToCp936("文件已经存盘") + folder.path().string() + "/P_Morvane.txt");
    EXPECT_EQ(screen.memo().text(), "Memo1\r\n");
}

struct BytesCase {
    const char* name;
    std::string text;
};

// SaveResult already derives from Test, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class SavedBytes : public SaveResult, public ::testing::WithParamInterface<BytesCase> {};

TEST_P(SavedBytes, AreTheWorkingTextExactly) {
    // At 4098 bytes the old file is longer than any text in the table, so a tail left over from it
    // would show. The second save then replaces the command's own output.
    folder.write("P_Morvane.txt", std::string(4096, 'o') + "\r\n");
    save(GetParam().text);
    EXPECT_EQ(saved(), GetParam().text);
    save(GetParam().text);
    EXPECT_EQ(saved(), GetParam().text);
    expectConfirmations(2);
}

// An empty text gives an empty file, a missing final break is not added, and bytes above 0x7F go
// out unconverted.
INSTANTIATE_TEST_SUITE_P(Table, SavedBytes,
                         ::testing::Values(BytesCase{"Empty", ""}, BytesCase{"NoFinalBreak", "P1    f5,\r\nP2    f6,"},
                                           BytesCase{"ShorterThanTheOld", "P1    f5,f6,\r\n"},
                                           BytesCase{"CodePageBytes", "\xD5\xD5\xC6\xAC.jpg    \x81\xFF,\r\n"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The folder is named by its native bytes; the box shows its code page form ("?" where the
// code page has no character).
TEST_F(SaveResult, ProgramFolderNamedOutsideAndInsideTheCodePage) {
    const std::pair<std::string, std::string> names[] = {
        {"工具", "\xB9\xA4\xBE\xDF"}, {"été", "\xA8\xA6t\xA8\xA6"}, {"jörg", "j?rg"}, {"도구😀", "???"}};
    for (const auto& [name, shown] : names) {
        // Boxes pile up across saves; without this, at(0) would still be the first folder's box.
        boxes.shown.clear();
        folder.mkdir(name);
        survey.ExeDir = folder.path().string() + "/" + name;
        save("x\r\n");
        EXPECT_EQ(readBytes(folder.path() / name / "P_Morvane.txt"), "x\r\n") << name;
        EXPECT_EQ(boxes.shown.at(0).text, texts::savedPrefix() + folder.path().string() + "/" + shown + "/P_Morvane.txt");
    }
}

void expectCreateError(const std::function<void()>& run, const std::string& path) {
    try {
        run();
        // Reached only if run() returns normally. An exception of another type is not caught here
        // and fails the test through gtest.
        ADD_FAILURE() << "no failure";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.message(), "Cannot create file " + path);
        // The message itself has no full stop; errorBoxText adds it.
        EXPECT_EQ(errorBoxText(e.message()), "Cannot create file " + path + ".");
    }
}

TEST_F(SaveResult, ProgramFolderUnderAFileCannotCreate) {
    folder.write("afile", "x");
    // A plain file cannot have entries below it, so creation fails here even for root.
    survey.ExeDir = (folder.path() / "afile" / "sub").string();
    expectCreateError([&] { save("data"); }, path());
    EXPECT_TRUE(boxes.shown.empty());
    EXPECT_EQ(screen.memo().text(), "data");
}

TEST_F(SaveResult, OutputPathThatIsAFolderCannotCreate) {
    folder.mkdir("P_Morvane.txt");
    expectCreateError([&] { save("data"); }, path());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(SaveResult, ReadOnlyProgramFolderCannotCreate) {
    const auto exe = folder.mkdir("exe");
    folder.makeReadOnly(exe);
    survey.ExeDir = exe.string();
    const auto saveRefused = [&] {
        expectCreateError([&] { save("data"); }, path());
        // A failed EXPECT in the child does not reach the parent's test, so it is turned into exit
        // code 1, as is a box that was shown.
        return ::testing::Test::HasFailure() || !boxes.shown.empty() ? 1 : 0;
    };
    EXPECT_EQ(runInChild(saveRefused, true), 0);
    EXPECT_FALSE(std::filesystem::exists(path()));
}

TEST_F(SaveResult, FailedWriteKeepsThePreviousFile) {
    const std::string old = "P1    f5,\r\n";
    folder.write("P_Morvane.txt", old);
    const int code = runInChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        // Growing a file past this limit raises SIGXFSZ, which would end the child; with the
        // signal ignored the write fails instead. The text has 31 bytes, so it cannot fit in 4.
        // The hard limit drops too, which is why this runs in a child. Exit codes: 1 a wrong
        // message or a box, 2 no exception, 3 limit not set.
        const rlimit limit{4, 4};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        try {
            save("a longer text than four bytes\r\n");
        } catch (const EWriteError& e) {
            return e.message() == "Stream write error" && boxes.shown.empty() ? 0 : 1;
        }
        return 2;
    });
    EXPECT_EQ(code, 0);
    // Holds only if the old file stays whole until the new bytes are written; truncating it first
    // would lose the content on this failure.
    EXPECT_EQ(saved(), old);
}

}  // namespace
}  // namespace morvane
