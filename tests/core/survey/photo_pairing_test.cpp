#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "core/survey/commands.h"
#include "core/platform/codec.h"
#include "core/texts.h"
#include "tests/support/recording_screen.h"
#include "tests/support/temp_folder.h"

namespace morvane {
namespace {

using testing::RecordingScreen;
using testing::TempFolder;

class PhotoPairing : public ::testing::Test {
protected:
    // Runs the command on text with LogDir the test's folder; returns the final text.
    std::string pair(const std::string& text) {
        survey.LogDir = folder.dir();
        screen.memo().setText(text);
        addPhotoNames(survey, screen);
        return screen.memo().text();
    }
    // Entries are matched by name, so the content need not be a picture.
    void photos(std::initializer_list<const char*> names) const {
        for (const char* n : names) folder.write(n, "jpeg");
    }
    // The texts shown during the run after the wait message: one more progress line each.
    std::vector<std::string> progressShown() const {
        // Needs a run that has shown at least the wait message: begin() + 1 on an empty vector is
        // undefined.
        std::vector<std::string> shown(screen.shownTexts.begin() + 1, screen.shownTexts.end());
        return shown;
    }
    // Each progress text starts with this, since progress lines are added below the wait message
    // and do not replace it.
    std::string wait() const { return texts::waitProcessing() + "\r\n"; }

    TempFolder folder;
    Survey survey;
    RecordingScreen screen;
};

TEST_F(PhotoPairing, AsManyPhotosAsLines) {
    photos({"P3.jpg", "P1.jpg", "P2.jpg", "notes.txt"});
    EXPECT_EQ(pair("f5,f6,f7,\r\nb\r\nc\r\n"), "P1.jpg    f5,f6,f7,\r\nP2.jpg    b\r\nP3.jpg    c\r\n");
    // Line 0 found its photo at the first look: one progress line.
    EXPECT_EQ(progressShown(), std::vector<std::string>{wait() + utf8ToCp936("处理第0行..\r\n")});
}

TEST_F(PhotoPairing, MoreLinesThanPhotosRepeatTheLast) {
    photos({"P1.jpg", "P2.jpg"});
    EXPECT_EQ(pair("a\r\nb\r\nc\r\nd\r\n"), "P1.jpg    a\r\nP2.jpg    b\r\nP2.jpg    c\r\nP2.jpg    d\r\n");
}

TEST_F(PhotoPairing, MorePhotosThanLinesLeaveTheRestUnused) {
    photos({"P1.jpg", "P2.jpg", "P3.jpg"});
    // The last line has no break in the input and gets one in the result.
    EXPECT_EQ(pair("a\r\nb"), "P1.jpg    a\r\nP2.jpg    b\r\n");
}

TEST_F(PhotoPairing, NoPhotoGivesFourSpacesAndNoProgressLine) {
    photos({"a.txt"});
    // Without a photo the name is empty but the four spaces stay, so the text still starts at a
    // fixed distance.
    EXPECT_EQ(pair("a\r\nb\r\n"), "    a\r\n    b\r\n");
    EXPECT_TRUE(progressShown().empty());
}

TEST_F(PhotoPairing, PlainFoldersArePassedOver) {
    photos({"P1.jpg", "P2.jpg"});
    folder.mkdir("P1b.jpg");
    EXPECT_EQ(pair("a\r\nb\r\nc\r\n"), "P1.jpg    a\r\nP2.jpg    b\r\nP2.jpg    c\r\n");
}

TEST_F(PhotoPairing, FolderWithAnotherAttributeCountsAsAPhoto) {
    photos({"P1.jpg"});
    folder.mkdir(".hidden.jpg");  // 16 + 2
    EXPECT_EQ(pair("a\r\nb\r\n"), ".hidden.jpg    a\r\nP1.jpg    b\r\n");
}

// Regression: a limit of five passed-over entries left line 0 without a name and skipped P1.
TEST_F(PhotoPairing, FiveFoldersInARowNoLongerSkipThePhotoAfterThem) {
    for (const char* d : {"A1.jpg", "A2.jpg", "A3.jpg", "A4.jpg", "A5.jpg"}) folder.mkdir(d);
    photos({"P1.jpg", "P2.jpg"});
    EXPECT_EQ(pair("a\r\nb\r\n"), "P1.jpg    a\r\nP2.jpg    b\r\n");
    // One progress line for each pass of line 0: five passed over, then the photo.
    const std::string line0 = utf8ToCp936("处理第0行..\r\n");
    std::vector<std::string> want;
    std::string shown = wait();
    // The text grows in place and a copy is stored at each pass: the first entry has one progress
    // line, the sixth has six.
    for (int pass = 0; pass < 6; ++pass) want.push_back(shown += line0);
    EXPECT_EQ(progressShown(), want);
}

TEST_F(PhotoPairing, ManyFoldersInARowArePassedOverToo) {
    // Starting at 10 keeps the numbers at two digits, A10 to A21, and all twelve folders sort
    // before B1.jpg.
    for (int k = 0; k < 12; ++k) folder.mkdir("A" + std::to_string(10 + k) + ".jpg");
    photos({"B1.jpg", "B2.jpg"});
    folder.mkdir("B1x.jpg");
    EXPECT_EQ(pair("a\r\nb\r\nc\r\n"), "B1.jpg    a\r\nB2.jpg    b\r\nB2.jpg    c\r\n");
}

TEST_F(PhotoPairing, FolderThenOnePhotoGivesTwoProgressLinesForLineZero) {
    folder.mkdir("A.jpg");
    photos({"P1.jpg"});
    EXPECT_EQ(pair("a\r\nb\r\n"), "P1.jpg    a\r\nP1.jpg    b\r\n");
    const std::string line0 = wait() + utf8ToCp936("处理第0行..\r\n");
    EXPECT_EQ(progressShown(), (std::vector<std::string>{line0, line0 + utf8ToCp936("处理第0行..\r\n")}));
}

TEST_F(PhotoPairing, SecondRunStartsAgainFromTheFirstPhoto) {
    photos({"P1.jpg", "P2.jpg"});
    pair("f5,f6,f7,\r\n");
    screen.shownTexts.clear();
    // The listing restarts, so the name added is P1.jpg and not P2.jpg. Names from the earlier run
    // are not recognised; the new one goes in front of them.
    EXPECT_EQ(pair(screen.memo().text()), "P1.jpg    P1.jpg    f5,f6,f7,\r\n");
}

TEST_F(PhotoPairing, EmptyLinesAndEmptyText) {
    photos({"P1.jpg"});
    // A lone break is one empty line and gets a name, while an empty text has no line to name.
    EXPECT_EQ(pair("\r\n"), "P1.jpg    \r\n");
    EXPECT_EQ(pair(""), "");
}

TEST_F(PhotoPairing, NamesAsTheListingGivesThemInTheCodePage) {
    photos({"照片2.JPG", "照片1.jpg", "照片3.Jpg"});
    EXPECT_EQ(pair("a\r\nb\r\nc\r\n"), utf8ToCp936("照片1.jpg    a\r\n照片2.JPG    b\r\n照片3.Jpg    c\r\n"));
}

TEST_F(PhotoPairing, NoLogDirListsTheCurrentFolder) {
    photos({"P1.jpg"});
    // pair() would set LogDir, so the command is run by hand here. The current folder belongs to
    // the whole process and must be restored for the tests that follow; getcwd allocates the
    // buffer that is freed below.
    char* before = ::getcwd(nullptr, 0);
    ASSERT_EQ(::chdir(folder.path().c_str()), 0);
    survey.LogDir.clear();
    screen.memo().setText("a");
    addPhotoNames(survey, screen);
    EXPECT_EQ(::chdir(before), 0);
    ::free(before);
    EXPECT_EQ(screen.memo().text(), "P1.jpg    a\r\n");
}

TEST_F(PhotoPairing, ProgressForLineTenThousand) {
    photos({"P1.jpg"});
    std::string text;
    for (int i = 0; i < 10001; ++i) text += "x\r\n";
    const std::string result = pair(text);
    // Line 0 finds P1; the listing ends after it, so line 10000 makes no pass.
    EXPECT_EQ(progressShown(), std::vector<std::string>{wait() + utf8ToCp936("处理第0行..\r\n")});
    // Each line is "P1.jpg" (6), four spaces and "x\r\n" (3): 13 bytes, 130013 in all.
    EXPECT_EQ(result.size(), 10001u * (6 + 4 + 3));
}

}  // namespace
}  // namespace morvane
