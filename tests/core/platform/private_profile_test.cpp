/*
 * Checks reading and writing of settings files made of sections and key=value lines. The tests
 * store exact bytes, read a value or write one, and compare the value or the whole file
 * afterwards. Comparing the whole file shows that a write leaves the other lines alone, mixed line
 * ends included. No settings file exists until store or a write creates it.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/platform/private_profile.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace morvane {
namespace {

using testing::readBytes;
using testing::TempFolder;

class PrivateProfile : public ::testing::Test {
protected:
    std::string ini() const { return (folder.path() / "s.ini").string(); }
    void store(std::string_view bytes) const { folder.write("s.ini", bytes); }
    std::string bytes() const { return readBytes(folder.path() / "s.ini"); }
    // The default is a text that no test stores as a value, so a missing value cannot be taken for
    // a found one.
    std::string get(std::string_view section, std::string_view key) const {
        return getPrivateProfileString(section, key, "NULL", ini());
    }
    TempFolder folder;
};

TEST_F(PrivateProfile, MissingFileSectionOrKeyGivesTheDefault) {
    EXPECT_EQ(get("S", "k"), "NULL");
    store("[S]\r\nk=1\r\n");
    EXPECT_EQ(get("T", "k"), "NULL");
    EXPECT_EQ(get("S", "j"), "NULL");
    EXPECT_EQ(get("S", "k"), "1");
}

TEST_F(PrivateProfile, NamesMatchWithoutCaseAndBlanksAreTrimmed) {
    // Blanks are dropped inside the brackets, around the key and around the value, but the one
    // within "12 x" stays.
    store("[Other]\r\nk=wrong\r\n  [ morvane_setup_value ]\r\n \tCAMSETV_1 \t=\t 12 x \t\r\n");
    EXPECT_EQ(get("Morvane_Setup_Value", "CamSetV_1"), "12 x");
    EXPECT_EQ(get("MORVANE_SETUP_VALUE", "camsetv_1"), "12 x");
}

TEST_F(PrivateProfile, KeyLinesEndingInLfAloneReadAsWell) {
    store("[S]\na=1\nb=2");
    EXPECT_EQ(get("S", "a"), "1");
    EXPECT_EQ(get("S", "b"), "2");
}

TEST_F(PrivateProfile, ValueIsCutToTheBuffer) {
    store("[S]\r\nk=" + std::string(3000, '7') + "\r\n");
    // The size counts a closing zero: 4 leaves three characters, and the 2047 kept here fit a
    // default of 2048.
    EXPECT_EQ(getPrivateProfileString("S", "k", "NULL", ini()), std::string(2047, '7'));
    EXPECT_EQ(getPrivateProfileString("S", "k", "NULL", ini(), 4), "777");
}

TEST_F(PrivateProfile, FirstWriteCreatesSectionAndKey) {
    ASSERT_TRUE(writePrivateProfileString("S", "a", "1", ini()));
    ASSERT_TRUE(writePrivateProfileString("S", "b", "0", ini()));
    EXPECT_EQ(bytes(), "[S]\r\na=1\r\nb=0\r\n");
    EXPECT_EQ(get("S", "b"), "0");
}

TEST_F(PrivateProfile, ReplacesTheValueOnItsOwnLineAndKeepsEveryOtherByte) {
    const std::string before = "; note\n[T]\r\nx = 5\r\n[s]\r\n  A = old \r\nb=2\n\r\n[U]\r\ny=1";
    store(before);
    ASSERT_TRUE(writePrivateProfileString("S", "a", "new", ini()));
    // The section is found as [s], and its line "  A = old " is replaced whole, taking the
    // caller's spelling of the key and losing its blanks. The line ends after b=2 and the
    // unfinished last line stay as they were.
    EXPECT_EQ(bytes(), "; note\n[T]\r\nx = 5\r\n[s]\r\na=new\r\nb=2\n\r\n[U]\r\ny=1");
}

TEST_F(PrivateProfile, NewKeyGoesAtTheEndOfItsSectionBeforeBlankLines) {
    store("[S]\r\na=1\r\n\r\n[T]\r\nz=9\r\n");
    ASSERT_TRUE(writePrivateProfileString("s", "b", "2", ini()));
    // The new line follows a=1, so the blank line still separates the section from [T].
    EXPECT_EQ(bytes(), "[S]\r\na=1\r\nb=2\r\n\r\n[T]\r\nz=9\r\n");
}

// Without the added break the header would run on from the value, as z=9[S], and would not be read
// as a section.
TEST_F(PrivateProfile, NewSectionGoesAtTheEndAndALastLineWithoutBreakGetsOne) {
    store("[T]\r\nz=9");
    ASSERT_TRUE(writePrivateProfileString("S", "a", "1", ini()));
    EXPECT_EQ(bytes(), "[T]\r\nz=9\r\n[S]\r\na=1\r\n");
}

TEST_F(PrivateProfile, NewKeyInLastSectionWithoutFinalBreak) {
    store("[S]\r\na=1");
    ASSERT_TRUE(writePrivateProfileString("S", "b", "2", ini()));
    EXPECT_EQ(bytes(), "[S]\r\na=1\r\nb=2\r\n");
}

// A read gives the default here just as for a missing file; only the write tells of the failure.
TEST_F(PrivateProfile, SettingsFileThatIsAFolder) {
    folder.mkdir("s.ini");
    EXPECT_EQ(get("S", "k"), "NULL");
    EXPECT_FALSE(writePrivateProfileString("S", "k", "1", ini()));
}

TEST_F(PrivateProfile, FolderThatIsAFileFailsTheWrite) {
    folder.write("afile", "x");
    EXPECT_FALSE(writePrivateProfileString("S", "k", "1", (folder.path() / "afile" / "s.ini").string()));
    EXPECT_EQ(readBytes(folder.path() / "afile"), "x");
}

}  // namespace
}  // namespace morvane
