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

TEST_F(PhotoCensusOnDisk, ChineseNamesComeInTheCodePage) {
    const auto folder = tmp.mkdir("航测");
    std::ofstream(folder / "照片.JPG").put('x');
    const PhotoCensus c = takePhotoCensus(tmp.dir() + "\xBA\xBD\xB2\xE2/");
    EXPECT_EQ(c.firstPhotoName, "\xD5\xD5\xC6\xAC.JPG");
    EXPECT_EQ(c.count, 1);
}

}  // namespace
}  // namespace morvane
