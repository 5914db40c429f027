/*
 * Runs LoadCamSetV and SaveCamSetV against a real P_Morvane.ini in a temporary folder and checks
 * both outcomes: the flags in memory and the bytes of the file. The SettingsStore fixture points
 * survey.ExeDir at that folder; a test puts its starting file there, loads, then compares. Loading
 * also repairs, so a missing or unreadable value is expected as its default in memory and on disk.
 * The failure tests make that write impossible and check what the Survey holds afterwards. Tests
 * on a read-only folder load in a child process, which hands its verdict back as a number.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "core/failures.h"
#include "core/survey/field_flag_table.h"
#include "core/paths.h"
#include "core/survey/settings_store.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace morvane {
namespace {

using testing::readBytes;
using testing::runInChild;
using testing::TempFolder;

// Must agree with expectDefaults: flags 5, 6, 7, 10, 11 and 12 are 1, the rest 0. It is compared
// byte for byte, so the key order and the CR LF ends count.
const char* const kDefaultFile =
    "[Morvane_Setup_Value]\r\n"
    "CamSetV_1=0\r\nCamSetV_2=0\r\nCamSetV_3=0\r\nCamSetV_4=0\r\nCamSetV_5=1\r\nCamSetV_6=1\r\n"
    "CamSetV_7=1\r\nCamSetV_8=0\r\nCamSetV_9=0\r\nCamSetV_10=1\r\nCamSetV_11=1\r\nCamSetV_12=1\r\n"
    "CamSetV_13=0\r\nCamSetV_14=0\r\nCamSetV_15=0\r\nCamSetV_16=0\r\nCamSetV_17=0\r\nCamSetV_18=0\r\n"
    "CamSetV_19=0\r\nCamSetV_20=0\r\n";

// Gives the default file with one value replaced: withValue(5, "2") turns CamSetV_5=1 into
// CamSetV_5=2. n must be 1 to 20, because a key that is not found would put the replacement at a
// wrong place.
std::string withValue(int n, const std::string& value) {
    std::string file = kDefaultFile;
    const std::string key = "CamSetV_" + std::to_string(n) + "=";
    // The search starts from the line feed before the key; the 1 steps over it, so that "at" is
    // the first byte of the value, which runs up to the CR.
    const size_t at = file.find("\n" + key) + 1 + key.size();
    file.replace(at, file.find('\r', at) - at, value);
    return file;
}

class SettingsStore : public ::testing::Test {
protected:
    SettingsStore() { survey.ExeDir = folder.path().string(); }
    std::string iniPath() const { return settingsFilePath(survey.ExeDir); }
    std::string iniBytes() const { return readBytes(iniPath()); }
    void expectFlags(const std::array<int32_t, 20>& want) const {
        // CamSetV is counted from 1 and the array from 0, hence n - 1.
        for (int n = 1; n <= 20; ++n) EXPECT_EQ(survey.CamSetV[n], want[static_cast<size_t>(n - 1)]) << "flag " << n;
    }
    void expectDefaults() const { expectFlags({0, 0, 0, 0, 1, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}); }

    TempFolder folder;
    Survey survey;
};

TEST_F(SettingsStore, FirstStartWritesTheTwentyDefaultsInOrder) {
    LoadCamSetV(survey);
    expectDefaults();
    EXPECT_EQ(iniBytes(), kDefaultFile);
}

TEST_F(SettingsStore, CompleteFileLoadsUnchanged) {
    folder.write("P_Morvane.ini", kDefaultFile);
    LoadCamSetV(survey);
    expectDefaults();
    EXPECT_EQ(iniBytes(), kDefaultFile);
}

struct StoredCase {
    const char* name;
    int flag;
    std::string stored;
    int32_t loaded;
    std::string inFileAfter;  // the key's text after the load
};

class StoredValue : public SettingsStore, public ::testing::WithParamInterface<StoredCase> {};

// Comparing the whole file shows that a repair leaves the other 19 lines alone, and that a
// readable value keeps its own spelling: "$1" and "007" are not rewritten as 1 and 7.
TEST_P(StoredValue, LoadsAndRepairsOnlyWhatNeedsIt) {
    const StoredCase& c = GetParam();
    folder.write("P_Morvane.ini", withValue(c.flag, c.stored));
    LoadCamSetV(survey);
    EXPECT_EQ(survey.CamSetV[c.flag], c.loaded);
    EXPECT_EQ(iniBytes(), withValue(c.flag, c.inFileAfter));
}

// -1 counts as unreadable, and so does $FFFFFFFF, which is -1 in 32 bits. 2147483648 is one more
// than an int32_t can hold. Repairs give the flag's own default: 1 for flags 5 and 12, 0 for flag
// 3.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredValue,
    ::testing::Values(StoredCase{"TwoKeptNotSelected", 5, "2", 2, "2"},
                      StoredCase{"MinusOneRepaired", 5, "-1", 1, "1"},
                      StoredCase{"EightFRepaired", 5, "$FFFFFFFF", 1, "1"},
                      StoredCase{"LettersRepaired", 3, "abc", 0, "0"}, StoredCase{"EmptyRepaired", 3, "", 0, "0"},
                      StoredCase{"NullRepaired", 3, "NULL", 0, "0"}, StoredCase{"PointRepaired", 3, "1.0", 0, "0"},
                      StoredCase{"DollarOneKept", 9, "$1", 1, "$1"}, StoredCase{"LeadingZerosKept", 9, "007", 7, "007"},
                      StoredCase{"FlagFourteenOn", 14, "1", 1, "1"},
                      StoredCase{"TooLargeRepaired", 12, "2147483648", 1, "1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SettingsStore, LongValueIsCutBeforeItIsParsed) {
    // Whole, each value is unreadable and would give the default; cut to 2047 bytes, the
    // first reads 0 where flag 5's default is 1, the second 1 where flag 8's default is 0.
    folder.write("P_Morvane.ini", withValue(5, std::string(2047, '0') + std::string(953, 'x')));
    LoadCamSetV(survey);
    EXPECT_EQ(survey.CamSetV[5], 0);
    // The 1 is byte 2047, the last one kept. A cut one byte earlier would read 0 here, and a cut
    // one byte later would leave an x in the value above, so the two together fix the limit
    // exactly.
    folder.write("P_Morvane.ini", withValue(8, std::string(2046, '0') + "1" + std::string(953, '9')));
    LoadCamSetV(survey);
    EXPECT_EQ(survey.CamSetV[8], 1);
}

TEST_F(SettingsStore, MissingKeysAreAppendedAtTheEndOfTheSection) {
    // The section name differs in case and CamSetV_5 has spaces around its equals sign, yet both
    // are recognised. The CamSetV_1=7 under [Other] must not be taken for flag 1.
    const std::string before =
        "; made by hand\r\n[morvane_setup_value]\r\nCamSetV_5 = 0\r\nCamSetV_2=1\r\n\r\n[Other]\r\nCamSetV_1=7\r\n";
    folder.write("P_Morvane.ini", before);
    LoadCamSetV(survey);
    expectFlags({0, 1, 0, 0, 0, 1, 1, 0, 0, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0});
    std::string appended;
    // The 18 missing keys are expected in number order, whatever the order of the keys already
    // there.
    for (int n = 1; n <= 20; ++n)
        if (n != 2 && n != 5) appended += "CamSetV_" + std::to_string(n) + "=" + std::to_string(fieldFlag(n).defaultValue) + "\r\n";
    // The new lines go in after the section's last key and before the blank line, which still
    // parts it from [Other].
    EXPECT_EQ(iniBytes(), "; made by hand\r\n[morvane_setup_value]\r\nCamSetV_5 = 0\r\nCamSetV_2=1\r\n" + appended +
                              "\r\n[Other]\r\nCamSetV_1=7\r\n");
}

TEST_F(SettingsStore, SaveSetsTheFlagAndWritesIt) {
    LoadCamSetV(survey);
    // Both values are the opposite of the defaults, so a reload that fell back to defaults would
    // be noticed.
    SaveCamSetV(survey, 1, 1);
    SaveCamSetV(survey, 5, 0);
    EXPECT_EQ(survey.CamSetV[1], 1);
    EXPECT_EQ(survey.CamSetV[5], 0);
    // A fresh Survey can get these values from the file alone.
    Survey again;
    again.ExeDir = survey.ExeDir;
    LoadCamSetV(again);
    EXPECT_EQ(again.CamSetV[1], 1);
    EXPECT_EQ(again.CamSetV[5], 0);
}

// A first start where the settings file cannot be made: the write of flag 1 fails.
void expectFirstWriteFails(Survey& survey) {
    try {
        LoadCamSetV(survey);
        ADD_FAILURE() << "no failure";
    } catch (const EIniFileException& e) {
        // The message carries the full path, so the caller must set ExeDir first. The Survey must
        // also be new, since the loop below expects zeros, even for flags whose default is 1.
        EXPECT_EQ(e.message(), "Unable to write to " + settingsFilePath(survey.ExeDir));
    }
    // Flag 1's default is 0, and the load went no further.
    for (int n = 1; n <= 20; ++n) EXPECT_EQ(survey.CamSetV[n], 0) << "flag " << n;
}

TEST_F(SettingsStore, ProgramFolderUnderAFileFailsAtFlagOne) {
    // A regular file stands where the path needs a folder, so nothing can be created below it.
    folder.write("afile", "x");
    survey.ExeDir = (folder.path() / "afile" / "sub").string();
    expectFirstWriteFails(survey);
}

TEST_F(SettingsStore, ReadOnlyProgramFolderFailsAtFlagOne) {
    const auto exe = folder.mkdir("exe");
    folder.makeReadOnly(exe);
    survey.ExeDir = exe.string();
    const int code = runInChild(
        [&] {
            expectFirstWriteFails(survey);
            // A failed expectation is recorded in the child process, where the parent cannot see
            // it; the return code carries it over.
            return ::testing::Test::HasFailure() ? 1 : 0;
        },
        true);
    EXPECT_EQ(code, 0);
    EXPECT_FALSE(std::filesystem::exists(iniPath()));
}

TEST_F(SettingsStore, FailureAtALaterFlagKeepsTheDefaultAndLeavesTheRestZero) {
    // Flags 1 to 6 readable; 7 missing. The folder refuses new files and the file is
    // read-only, so the repair of flag 7 fails.
    const auto exe = folder.mkdir("exe");
    std::string file = "[Morvane_Setup_Value]\r\n";
    // Flag 2 gets 9, a value that is no default, to show that stored values were really read.
    for (int n = 1; n <= 6; ++n) file += "CamSetV_" + std::to_string(n) + "=" + (n == 2 ? "9" : "1") + "\r\n";
    for (int n = 8; n <= 20; ++n) file += "CamSetV_" + std::to_string(n) + "=1\r\n";
    folder.write("exe/P_Morvane.ini", file);
    ::chmod((exe / "P_Morvane.ini").c_str(), 0444);
    folder.makeReadOnly(exe);
    survey.ExeDir = exe.string();
    // The code tells what went wrong: 2 means no exception, 10 + n means that flag n was the first
    // to differ, 0 is success.
    const int code = runInChild(
        [&] {
            try {
                LoadCamSetV(survey);
                return 2;
            } catch (const EIniFileException&) {
            }
            // Flag 7 already has its default 1 when the write fails. Flags 8 to 20 are 1 in the
            // file but stay 0, as the load ended before them.
            const std::array<int32_t, 20> want{1, 9, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
            for (int n = 1; n <= 20; ++n)
                if (survey.CamSetV[n] != want[static_cast<size_t>(n - 1)]) return 10 + n;
            return 0;
        },
        true);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readBytes(exe / "P_Morvane.ini"), file);
}

TEST_F(SettingsStore, ReadOnlyFolderWithACompleteFileLoadsWithoutError) {
    const auto exe = folder.mkdir("exe");
    folder.write("exe/P_Morvane.ini", kDefaultFile);
    folder.makeReadOnly(exe);
    survey.ExeDir = exe.string();
    // Nothing needs repair, so nothing is written and the read-only folder does not matter. Flag 5
    // starts at 0 in a new Survey, so the 1 comes from the load.
    EXPECT_EQ(runInChild([&] {
                  LoadCamSetV(survey);
                  return survey.CamSetV[5] == 1 ? 0 : 1;
              },
                         true),
              0);
}

TEST_F(SettingsStore, SettingsFileThatIsAFolder) {
    folder.mkdir("P_Morvane.ini");
    expectFirstWriteFails(survey);
    Survey saved;
    saved.ExeDir = survey.ExeDir;
    EXPECT_THROW(SaveCamSetV(saved, 3, 1), EIniFileException);
    // The flag is set in memory although the write threw; the caller is left with a value that is
    // not on disk.
    EXPECT_EQ(saved.CamSetV[3], 1);
}

}  // namespace
}  // namespace morvane
