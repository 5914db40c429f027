/*
 * Checks that replacing a file either puts the complete new bytes in place or leaves what was
 * there before. The tests call replaceFile in a temporary folder, compare its WriteFailure and
 * then look at the bytes, mode, link or number of entries left behind. Cases that need a size
 * limit or a closed folder make the call in a child process and get the outcome back as its exit
 * code. A closed folder has to be filled before closeFolder is called.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "core/platform/codec.h"
#include "core/platform/file_writer.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace morvane {
namespace {

using testing::readBytes;
using testing::runInChild;
using testing::TempFolder;

// Finds a leftover temporary file without knowing its name: a count of 1 means that only the
// target is there.
size_t entriesIn(const std::filesystem::path& dir) {
    size_t n = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
    return n;
}

mode_t modeOf(const std::filesystem::path& p) {
    struct stat st {};
    ::stat(p.c_str(), &st);
    // Drops the file type bits, so a plain file gives 0640 and not 0100640.
    return st.st_mode & 07777;
}

TEST(ReplaceFile, WritesTheBytesAndLeavesNoTemporaryBehind) {
    TempFolder folder;
    const auto target = folder.path() / "out.txt";
    // Longer than the new text, so that old bytes surviving past the new end would show.
    folder.write("out.txt", std::string(5000, 'o'));
    // The length is passed because the text holds a zero byte, where a bare literal would end
    // after one character.
    ASSERT_EQ(replaceFile(target.string(), std::string("a\0b\r\n", 5)), WriteFailure::None);
    EXPECT_EQ(readBytes(target), std::string("a\0b\r\n", 5));
    ASSERT_EQ(replaceFile(target.string(), ""), WriteFailure::None);
    EXPECT_EQ(readBytes(target), "");
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

TEST(ReplaceFile, KeepsTheOldFilesMode) {
    TempFolder folder;
    const auto target = folder.write("out.txt", "old");
    ::chmod(target.c_str(), 0640);
    // 0640 is neither the usual 0644 of a new file nor the 0600 of mkstemp, so finding it
    // afterwards means that the mode was carried over.
    ASSERT_EQ(replaceFile(target.string(), "new"), WriteFailure::None);
    EXPECT_EQ(modeOf(target), 0640u);
}

TEST(ReplaceFile, WritesThroughALink) {
    TempFolder folder;
    const auto real = folder.write("real.txt", "old");
    std::filesystem::create_symlink(real, folder.path() / "out.txt");
    ASSERT_EQ(replaceFile((folder.path() / "out.txt").string(), "new"), WriteFailure::None);
    // Renaming a new file onto the link's own path would turn the link into a plain file and leave
    // real.txt with its old bytes.
    EXPECT_TRUE(std::filesystem::is_symlink(folder.path() / "out.txt"));
    EXPECT_EQ(readBytes(real), "new");
}

// Created by the exact bytes of the name: "?" where the code page has no character would
// name another file (here one that must stay as it is).
TEST(ReplaceFile, PathsAreNativeBytes) {
    TempFolder folder;
    // The trap for the last name below: with its emoji turned into "?", that write would land on
    // this file.
    folder.write("结果?.txt", "unrelated");
    for (const std::string name : {"输出/结果.txt", "결과.txt", "résumé.txt", "结果😀.txt"}) {
        folder.mkdir(std::filesystem::path(name).parent_path().string());
        ASSERT_EQ(replaceFile(folder.dir() + name, name), WriteFailure::None) << name;
        EXPECT_EQ(readBytes(folder.path() / name), name);
    }
    EXPECT_EQ(readBytes(folder.path() / "结果?.txt"), "unrelated");
}

TEST(ReplaceFile, TargetThatIsAFolderCannotBeCreated) {
    TempFolder folder;
    // The inner folder makes out.txt a folder with content, so clearing it out of the way would
    // show in the last check.
    folder.mkdir("out.txt/inner");
    EXPECT_EQ(replaceFile((folder.path() / "out.txt").string(), "x"), WriteFailure::Create);
    EXPECT_TRUE(std::filesystem::is_directory(folder.path() / "out.txt" / "inner"));
}

TEST(ReplaceFile, FolderUnderAFileCannotBeCreated) {
    TempFolder folder;
    folder.write("afile", "keep");
    EXPECT_EQ(replaceFile((folder.path() / "afile" / "out.txt").string(), "x"), WriteFailure::Create);
    EXPECT_EQ(readBytes(folder.path() / "afile"), "keep");
}

// The write stops at 10 bytes (RLIMIT_FSIZE, with SIGXFSZ ignored so that write fails with
// EFBIG): the old file stays whole and the temporary file is gone.
TEST(ReplaceFile, FailedWriteLeavesTheOldFileWhole) {
    TempFolder folder;
    const std::string old = "the previous result\r\n";
    const auto target = folder.write("out.txt", old);
    // The limit and the ignored signal would stay with the process, so they are set in a child. It
    // exits with 0 for the expected failure, 1 for another result and 3 if the limit could not be
    // set.
    const int code = runInChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{10, 10};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        // A write of 100 bytes first comes back short, at 10; only the next one fails with EFBIG.
        // A writer that ignored short counts would miss the failure.
        return replaceFile(target.string(), std::string(100, 'n')) == WriteFailure::Write ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readBytes(target), old);
    EXPECT_EQ(entriesIn(folder.path()), 1u);
}

class ReadOnlyFolder : public ::testing::Test {
protected:
    // Mode 0755 lets users other than the owner pass through to the inner folder, so a refusal
    // comes from that folder's own mode.
    ReadOnlyFolder() {
        out = folder.mkdir("out");
        ::chmod(folder.path().c_str(), 0755);
    }
    // Mode 0555 takes away the right to add, rename or remove entries, while the files inside can
    // still be reached.
    void closeFolder() const { ::chmod(out.c_str(), 0555); }

    TempFolder folder;
    std::filesystem::path out;
};

TEST_F(ReadOnlyFolder, RefusesANewFile) {
    closeFolder();
    const auto target = out / "out.txt";
    EXPECT_EQ(runInChild([&] { return static_cast<int>(replaceFile(target.string(), "x")); }, true),
              static_cast<int>(WriteFailure::Create));
    EXPECT_FALSE(std::filesystem::exists(target));
}

// A writable file in a folder that takes no new file is not rewritten in place: a full disk
// or a kill in the middle would leave it torn. The save fails and the file stays whole.
TEST_F(ReadOnlyFolder, WritableFileIsNotRewrittenInPlace) {
    // The file itself may be written by anyone, so the refusal can only come from the folder.
    const auto target = out / "out.txt";
    folder.write("out/out.txt", std::string(50, 'o'));
    ::chmod(target.c_str(), 0666);
    closeFolder();
    EXPECT_EQ(runInChild([&] { return static_cast<int>(replaceFile(target.string(), "shorter")); }, true),
              static_cast<int>(WriteFailure::Create));
    EXPECT_EQ(readBytes(target), std::string(50, 'o'));
}

TEST_F(ReadOnlyFolder, ReadOnlyFileCannotBeCreated) {
    const auto target = out / "out.txt";
    folder.write("out/out.txt", "old");
    ::chmod(target.c_str(), 0444);
    closeFolder();
    EXPECT_EQ(runInChild([&] { return static_cast<int>(replaceFile(target.string(), "new")); }, true),
              static_cast<int>(WriteFailure::Create));
    EXPECT_EQ(readBytes(target), "old");
}

}  // namespace
}  // namespace morvane
