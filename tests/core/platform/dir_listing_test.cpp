/*
 * Checks a folder listing that keeps the entries matching a pattern and hands them out in sorted
 * order, each with an attribute word. Table tests try the comparison and the suffix match as plain
 * functions; the disk tests then build real folders and walk them. Each walk through listAll
 * drains a DirListing with hasEntry, entry and next into pairs, and namesOf drops the attributes
 * where only the order matters. Whole vectors are compared, so a missing, extra or misplaced entry
 * fails alike.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "core/platform/dir_listing.h"
#include "tests/support/temp_folder.h"

namespace morvane {
namespace {

using Listed = std::vector<std::pair<std::string, uint32_t>>;

// A folder that cannot be read and one without a match both come out as an empty vector, so a test
// that must tell them apart cannot use this helper.
Listed listAll(const std::string& pattern) {
    Listed out;
    for (DirListing l(pattern); l.hasEntry(); l.next()) out.emplace_back(l.entry().name, l.entry().attributes);
    return out;
}

std::vector<std::string> namesOf(const Listed& listed) {
    std::vector<std::string> names;
    for (const auto& [name, attributes] : listed) names.push_back(name);
    return names;
}

struct OrderCase {
    const char* name;
    std::string a, b;  // a lists before b
};

class ListingOrder : public ::testing::TestWithParam<OrderCase> {};

TEST_P(ListingOrder, PutsTheFirstBeforeTheSecond) {
    EXPECT_TRUE(listingOrderLess(GetParam().a, GetParam().b));
    // The reverse is checked too: a comparison that said true both ways would pass the first check
    // and still be no order to sort by.
    EXPECT_FALSE(listingOrderLess(GetParam().b, GetParam().a));
}

// Letters fold to upper case: z becomes Z (0x5A) and stays below the underscore, where folding to
// lower case would give 0x7A and put it after. Raw bytes decide only between names that are equal
// when folded, as A (0x41) before a (0x61). Digits have no numeric meaning: IMG_10 precedes IMG_2
// because 1 is below 2 at the same position.
INSTANTIATE_TEST_SUITE_P(
    Table, ListingOrder,
    ::testing::Values(OrderCase{"UpperBeforeLowerWhenEqualFolded", "A.jpg", "a.jpg"},
                      OrderCase{"FoldedBeforeCase", "a.jpg", "B.jpg"}, OrderCase{"LettersBeforeUnderscore", "Z.jpg", "_x.jpg"},
                      // "_" is 0x5F, above the upper-case letters and below the lower-case ones.
                      OrderCase{"UnderscoreAfterFoldedLower", "z.jpg", "_.jpg"},
                      OrderCase{"PrefixFirst", "IMG_1.jpg", "IMG_10.jpg"}, OrderCase{"DigitsByByte", "IMG_10.jpg", "IMG_2.jpg"},
                      OrderCase{"DotBeforeLetters", ".x.jpg", "a.jpg"}, OrderCase{"AsciiBeforeChinese", "z.jpg", "\xCD\xBC.jpg"},
                      OrderCase{"ExtensionCaseLast", "a.JPG", "a.jpg"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ListingOrder, IsStrictOnEqualNames) { EXPECT_FALSE(listingOrderLess("a.jpg", "a.jpg")); }

struct MatchCase {
    const char* name;
    std::string suffix, entry;
    bool matches;
};

class Suffix : public ::testing::TestWithParam<MatchCase> {};

TEST_P(Suffix, Matches) { EXPECT_EQ(endsWithFolded(GetParam().entry, GetParam().suffix), GetParam().matches); }

// In HighBytesExact, 0xCD and 0xED differ by 0x20, just as the two cases of an ASCII letter do, so
// folding by that bit alone would match them wrongly. In ShorterThanTheSuffix the entry has three
// bytes and the suffix four, so the lengths must be compared before stepping back from the end.
INSTANTIATE_TEST_SUITE_P(
    Table, Suffix,
    ::testing::Values(MatchCase{"Lower", ".jpg", "a.jpg", true}, MatchCase{"Upper", ".jpg", "IMG_0001.JPG", true},
                      MatchCase{"Mixed", ".jpg", "a.JpG", true}, MatchCase{"OnlyExtension", ".jpg", ".jpg", true},
                      MatchCase{"DoubleExtension", ".jpg", "a.jpg.jpg", true},
                      MatchCase{"Jpeg", ".jpg", "a.jpeg", false}, MatchCase{"Backup", ".jpg", "a.jpg.bak", false},
                      MatchCase{"NoDot", ".jpg", "ajpg", false}, MatchCase{"Empty", ".jpg", "", false},
                      MatchCase{"ShorterThanTheSuffix", ".jpg", "jpg", false},
                      // A lead byte of code page 936 is no letter: nothing folds it.
                      MatchCase{"HighBytesExact", ".\xCD\xBC", "a.\xED\xBC", false},
                      MatchCase{"Chinese", ".jpg", "\xBA\xBD\xB2\xE2.JPG", true},
                      MatchCase{"NoSuffixMatchesAll", "", "anything", true}),
    [](const auto& info) { return std::string(info.param.name); });

class DirListingOnDisk : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so no test sees the entries of
    // another.
    testing::TempFolder tmp;
};

TEST_F(DirListingOnDisk, ListsTheMatchesInNtfsOrder) {
    // Written out of order, so that the order of creation cannot pass for the sorted one. The last
    // two names must drop out, while b.JPG matches in spite of its case.
    for (const char* n : {"b.JPG", "A.jpg", "a.jpg", "_x.jpg", "Z.jpg", "notes.txt", "a.jpeg"}) tmp.write(n);
    EXPECT_EQ(namesOf(listAll(tmp.dir() + "*.jpg")),
              (std::vector<std::string>{"A.jpg", "a.jpg", "b.JPG", "Z.jpg", "_x.jpg"}));
}

TEST_F(DirListingOnDisk, GivesTheAttributeWords) {
    tmp.write("file.jpg");
    tmp.write(".hidden.jpg");
    ::chmod(tmp.write("readonly.jpg").c_str(), 0444);
    tmp.mkdir("folder.jpg");
    ::chmod(tmp.mkdir("rofolder.jpg").c_str(), 0555);
    tmp.mkdir(".hfolder.jpg");
    // Named without the suffix, so that only the link to it is listed.
    const auto target = tmp.mkdir("elsewhere");
    std::filesystem::create_directory_symlink(target, tmp.path() / "link.jpg");
    std::filesystem::create_symlink(tmp.path() / "file.jpg", tmp.path() / "linkfile.jpg");
    std::filesystem::create_symlink(tmp.path() / "gone", tmp.path() / "dangling.jpg");
    // The words are sums: 32 for a file or 16 for a folder, plus 1 when read-only and 2 when the
    // name starts with a dot. So .hidden.jpg gives 32 + 2 = 34 and rofolder.jpg 16 + 1 = 17. A
    // link takes the word of its target, and one whose target is absent still lists, as a plain
    // file.
    EXPECT_EQ(listAll(tmp.dir() + "*.jpg"), (Listed{{".hfolder.jpg", 18},
                                                    {".hidden.jpg", 34},
                                                    {"dangling.jpg", 32},
                                                    {"file.jpg", 32},
                                                    {"folder.jpg", 16},
                                                    {"link.jpg", 16},
                                                    {"linkfile.jpg", 32},
                                                    {"readonly.jpg", 33},
                                                    {"rofolder.jpg", 17}}));
}

// Names outside ASCII have to survive both ways: in the folder part of the pattern and in the
// names handed back.
TEST_F(DirListingOnDisk, GivesNativeNames) {
    tmp.mkdir("航测");
    std::filesystem::path folder = tmp.path() / "航测";
    std::ofstream(folder / "照片1.JPG").put('x');
    std::ofstream(folder / "a.jpg").put('x');
    EXPECT_EQ(namesOf(listAll(tmp.dir() + "航测/*.jpg")), (std::vector<std::string>{"a.jpg", "照片1.JPG"}));
}

// The order is that of the names' code page forms, as it has always been ("照" is D5D5 there
// and sorts after "í", A8AA, although its UTF-8 bytes sort before); names with the same code
// page form follow their native bytes.
TEST_F(DirListingOnDisk, SortsByTheCodePageFormThenByNativeBytes) {
    for (const char* n : {"照.jpg", "\xC3\xAD.jpg", "사진.jpg", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80.jpg", "b.jpg"})
        tmp.write(n);
    // Characters that the code page lacks count as "?" (0x3F), which is below B (0x42), so the
    // Korean and the emoji names come before b.jpg. Between those two the native bytes agree with
    // the order: 0xEC is below 0xF0.
    EXPECT_EQ(namesOf(listAll(tmp.dir() + "*.jpg")),
              (std::vector<std::string>{"사진.jpg", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80.jpg", "b.jpg", "\xC3\xAD.jpg", "照.jpg"}));
}

TEST_F(DirListingOnDisk, MissingOrUnreadableFolderListsNothing) {
    tmp.write("plain");
    EXPECT_TRUE(listAll(tmp.dir() + "missing/*.jpg").empty());
    EXPECT_TRUE(listAll(tmp.dir() + "plain/*.jpg").empty());  // not a folder
    EXPECT_TRUE(listAll(tmp.dir() + "*.jpg").empty());         // nothing matches
}

TEST_F(DirListingOnDisk, StaysEndedAfterTheLastEntry) {
    tmp.write("a.jpg");
    DirListing l(tmp.dir() + "*.jpg");
    ASSERT_TRUE(l.hasEntry());
    l.next();
    EXPECT_FALSE(l.hasEntry());
    // A further next on an ended listing has to leave it ended, not step beyond the last entry.
    l.next();
    EXPECT_FALSE(l.hasEntry());
}

TEST_F(DirListingOnDisk, PatternWithoutFolderListsTheCurrentFolder) {
    tmp.write("here.jpg");
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(tmp.path());
    // The current folder belongs to the whole process, so the result is kept in a variable and the
    // old folder put back before anything is checked.
    const Listed listed = listAll("*.jpg");
    std::filesystem::current_path(before);
    EXPECT_EQ(listed, (Listed{{"here.jpg", 32}}));
}

}  // namespace
}  // namespace morvane
