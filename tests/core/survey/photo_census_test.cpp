/*
 * Checks the census of a folder, which is the name of its first photo and a count of matching
 * entries, and the separate list of photos whose names the code page cannot hold. The table test
 * builds a temporary folder from its entries, takes one census and compares both results. Name and
 * count follow different rules: a plain folder named like a photo is counted but never supplies
 * the name.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/survey/photo_census.h"
#include "tests/support/temp_folder.h"

namespace morvane {
namespace {

class PhotoCensusOnDisk : public ::testing::Test {
protected:
    testing::TempFolder tmp;
};

// What a census folder holds: each entry made as the kind says.
enum class Kind { File, ReadOnlyFile, Folder, ReadOnlyFolder, LinkToAFolder };
struct Entry {
    Kind kind;
    const char* name;
};

struct CensusCase {
    const char* name;
    std::vector<Entry> entries;
    // Empty when no entry may supply a name, even if the count is above zero: two plain folders
    // a.jpg and b.jpg give "" and 2.
    std::string firstPhotoName;
    int32_t count;
};

class PhotoCensusTable : public ::testing::TestWithParam<CensusCase> {
protected:
    void make(const Entry& e) {
        switch (e.kind) {
        case Kind::File: tmp.write(e.name); break;
        case Kind::ReadOnlyFile: ::chmod(tmp.write(e.name).c_str(), 0444); break;    // word 33
        case Kind::Folder: tmp.mkdir(e.name); break;                                 // word 16
        // The added attribute moves the word from 16 to 17, and the folder is then no longer
        // passed over: the table expects its name as the first photo.
        case Kind::ReadOnlyFolder: ::chmod(tmp.mkdir(e.name).c_str(), 0555); break;  // word 17
        case Kind::LinkToAFolder:
            // The link's target lies in the same folder, but its name has no .jpg ending and so
            // adds nothing: the link and b.jpg make the expected 2.
            std::filesystem::create_directory_symlink(tmp.mkdir("elsewhere"), tmp.path() / e.name);
            break;
        }
    }
    testing::TempFolder tmp;
};

TEST_P(PhotoCensusTable, CountsTheMatchesAndNamesTheFirstPhoto) {
    for (const Entry& e : GetParam().entries) make(e);
    const PhotoCensus c = takePhotoCensus(tmp.dir());
    EXPECT_EQ(c.firstPhotoName, GetParam().firstPhotoName);
    EXPECT_EQ(c.count, GetParam().count);
}

// In the first case the files are made out of order, so "A.jpg" has to come from the listing's
// order. Five of the seven entries match: the log and the .png drop out, and b.JPG counts in spite
// of its capitals.
INSTANTIATE_TEST_SUITE_P(
    Table, PhotoCensusTable,
    ::testing::Values(
        CensusCase{"FirstInListingOrder",
                   {{Kind::File, "b.JPG"}, {Kind::File, "A.jpg"}, {Kind::File, "a.jpg"}, {Kind::File, "_x.jpg"},
                    {Kind::File, "Z.jpg"}, {Kind::File, "flight.log"}, {Kind::File, "thumb.png"}},
                   "A.jpg", 5},
        CensusCase{"TheLogAloneGivesNoPhotos", {{Kind::File, "flight.log"}}, "", 0},
        // The folder is first in the listing, counted, and passed over for the name.
        CensusCase{"AFolderNamedLikeAPhotoIsCountedButNeverFirst",
                   {{Kind::Folder, "a_old.jpg"}, {Kind::File, "IMG_0001.JPG"}, {Kind::File, "IMG_0002.jpg"}},
                   "IMG_0001.JPG", 3},
        CensusCase{"OnlyFoldersNamedLikePhotosGiveACountAndNoName",
                   {{Kind::Folder, "a.jpg"}, {Kind::Folder, "b.jpg"}}, "", 2},
        CensusCase{"AReadOnlyFolderCanBeFirst", {{Kind::ReadOnlyFolder, "a.jpg"}, {Kind::File, "b.jpg"}}, "a.jpg", 2},
        // ".x.jpg" (word 34) lists first.
        CensusCase{"HiddenAndReadOnlyFilesCount", {{Kind::File, ".x.jpg"}, {Kind::ReadOnlyFile, "r.jpg"}}, ".x.jpg", 2},
        CensusCase{"ALinkToAFolderIsAFolder", {{Kind::LinkToAFolder, "a.jpg"}, {Kind::File, "b.jpg"}}, "b.jpg", 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A folder that cannot be listed gives the same result as one without photos, and no exception.
TEST_F(PhotoCensusOnDisk, MissingFolderGivesAnEmptyCensus) {
    const PhotoCensus c = takePhotoCensus(tmp.dir() + "missing/");
    EXPECT_EQ(c.firstPhotoName, "");
    EXPECT_EQ(c.count, 0);
}

TEST_F(PhotoCensusOnDisk, NamesAreNativeBytes) {
    const auto folder = tmp.mkdir("航测");
    std::ofstream(folder / "照片.JPG").put('x');
    const PhotoCensus c = takePhotoCensus(tmp.dir() + "航测/");
    EXPECT_EQ(c.firstPhotoName, "照片.JPG");
    EXPECT_EQ(c.count, 1);
}

// Their POS line names no file: "?" stands for what the code page cannot hold.
TEST_F(PhotoCensusOnDisk, ListsThePhotosThatTheCodePageCannotName) {
    for (const char* n : {"b\xED\x95\x9C.jpg", "a.jpg", "\xC3\xA9t\xC3\xA9.jpg", "c\xF0\x9F\x98\x80.JPG", "d.jpg"})
        tmp.write(n, "x");
    tmp.mkdir("e\xF0\x9F\x98\x80.jpg");  // a folder: no photo, never listed
    tmp.write("f\xF0\x9F\x98\x80.png", "x");  // no match
    // The accented name is not expected although it is not ASCII, because the code page has that
    // letter. The names come back as native bytes, unconverted.
    EXPECT_EQ(photoNamesOutsideCodePage(tmp.dir()),
              (std::vector<std::string>{"b\xED\x95\x9C.jpg", "c\xF0\x9F\x98\x80.JPG"}));
    EXPECT_TRUE(photoNamesOutsideCodePage(tmp.dir() + "missing/").empty());
}

}  // namespace
}  // namespace morvane
