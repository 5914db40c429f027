/*
 * Counts the photos in a folder and finds the name of the first one, tried on real files, folders
 * and links in a temporary folder. The tests fix which entries count, which may supply the first
 * name, and that a missing folder is an empty result rather than an error. The last test covers
 * the separate list of photos whose names code page 936 cannot hold.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "core/photo_census.h"
#include "tests/core/temp_folder.h"

namespace morvane {
namespace {

class PhotoCensusOnDisk : public ::testing::Test {
protected:
    testing::TempFolder tmp;
};

// Five of the seven names match, with the extension in either case. Files are created out of
// order, so the first name cannot come from the order of creation.
TEST_F(PhotoCensusOnDisk, CountsTheMatchesAndNamesTheFirstInListingOrder) {
    for (const char* n : {"b.JPG", "A.jpg", "a.jpg", "_x.jpg", "Z.jpg", "flight.log", "thumb.png"}) tmp.write(n);
    const PhotoCensus c = takePhotoCensus(tmp.dir());
    EXPECT_EQ(c.firstPhotoName, "A.jpg");
    EXPECT_EQ(c.count, 5);
}

TEST_F(PhotoCensusOnDisk, TheLogAloneGivesNoPhotos) {
    tmp.write("flight.log");
    const PhotoCensus c = takePhotoCensus(tmp.dir());
    EXPECT_EQ(c.firstPhotoName, "");
    EXPECT_EQ(c.count, 0);
}

// The count and the name follow different rules: the folder makes the count 3, but the search for
// a name passes over it to the first file.
TEST_F(PhotoCensusOnDisk, AFolderNamedLikeAPhotoIsCountedButNeverFirst) {
    tmp.mkdir("a_old.jpg");  // word 16, and first in the listing
    tmp.write("IMG_0001.JPG");
    tmp.write("IMG_0002.jpg");
    const PhotoCensus c = takePhotoCensus(tmp.dir());
    EXPECT_EQ(c.firstPhotoName, "IMG_0001.JPG");
    EXPECT_EQ(c.count, 3);
}

TEST_F(PhotoCensusOnDisk, OnlyFoldersNamedLikePhotosGiveACountAndNoName) {
    tmp.mkdir("a.jpg");
    tmp.mkdir("b.jpg");
    const PhotoCensus c = takePhotoCensus(tmp.dir());
    EXPECT_EQ(c.firstPhotoName, "");
    EXPECT_EQ(c.count, 2);
}

// Mode 0555 takes away the write permission, and that alone changes the outcome: the plain folders
// of the test above gave no name.
TEST_F(PhotoCensusOnDisk, AReadOnlyFolderCanBeFirst) {
    ::chmod(tmp.mkdir("a.jpg").c_str(), 0555);  // word 17
    tmp.write("b.jpg");
    EXPECT_EQ(takePhotoCensus(tmp.dir()).firstPhotoName, "a.jpg");
}

TEST_F(PhotoCensusOnDisk, HiddenAndReadOnlyFilesCount) {
    tmp.write(".x.jpg");                               // word 34, lists first
    ::chmod(tmp.write("r.jpg").c_str(), 0444);          // word 33
    const PhotoCensus c = takePhotoCensus(tmp.dir());
    EXPECT_EQ(c.firstPhotoName, ".x.jpg");
    EXPECT_EQ(c.count, 2);
}

// The link is judged by its target, so it counts by its name but cannot be first. The target
// itself does not match and adds nothing, which leaves 2.
TEST_F(PhotoCensusOnDisk, ALinkToAFolderIsAFolder) {
    std::filesystem::create_directory_symlink(tmp.mkdir("elsewhere"), tmp.path() / "a.jpg");
    tmp.write("b.jpg");
    const PhotoCensus c = takePhotoCensus(tmp.dir());
    EXPECT_EQ(c.firstPhotoName, "b.jpg");
    EXPECT_EQ(c.count, 2);
}

TEST_F(PhotoCensusOnDisk, MissingFolderGivesAnEmptyCensus) {
    const PhotoCensus c = takePhotoCensus(tmp.dir() + "missing/");
    EXPECT_EQ(c.firstPhotoName, "");
    EXPECT_EQ(c.count, 0);
}

// Folder and file names go in and come out as the file system's UTF-8 bytes, without passing
// through the code page.
TEST_F(PhotoCensusOnDisk, NamesAreNativeBytes) {
    const auto folder = tmp.mkdir("航测");
    std::ofstream(folder / "照片.JPG").put('x');
    const PhotoCensus c = takePhotoCensus(tmp.dir() + "航测/");
    EXPECT_EQ(c.firstPhotoName, "照片.JPG");
    EXPECT_EQ(c.count, 1);
}

// Their POS line names no file: "?" stands for what the code page cannot hold.
TEST_F(PhotoCensusOnDisk, ListsThePhotosThatTheCodePageCannotName) {
    // Hangul and the emoji are outside the code page, while é is in it, so that name is not listed
    // although it is not ASCII.
    for (const char* n : {"b\xED\x95\x9C.jpg", "a.jpg", "\xC3\xA9t\xC3\xA9.jpg", "c\xF0\x9F\x98\x80.JPG", "d.jpg"})
        tmp.write(n, "x");
    tmp.mkdir("e\xF0\x9F\x98\x80.jpg");  // a folder: no photo, never listed
    tmp.write("f\xF0\x9F\x98\x80.png", "x");  // no match
    EXPECT_EQ(photoNamesOutsideCodePage(tmp.dir()),
              (std::vector<std::string>{"b\xED\x95\x9C.jpg", "c\xF0\x9F\x98\x80.JPG"}));
    EXPECT_TRUE(photoNamesOutsideCodePage(tmp.dir() + "missing/").empty());
}

}  // namespace
}  // namespace morvane
