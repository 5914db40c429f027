// Start-up's repair of the settings file is one replace of the whole file: the same bytes as
// one write per repaired key, reaching the folder once, and on a failure nothing at all.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <unistd.h>

#include <string>

#include "core/failures.h"
#include "core/survey/field_flag_table.h"
#include "core/paths.h"
#include "core/platform/private_profile.h"
#include "core/survey/settings_store.h"
#include "tests/support/child_process.h"
#include "tests/support/file_bytes.h"
#include "tests/support/temp_folder.h"

namespace morvane {
namespace {

using testing::readBytes;
using testing::runInChild;
using testing::TempFolder;

// Counts the files that the folder sees created and renamed into it.
class FolderEvents {
public:
    explicit FolderEvents(const std::string& dir) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) ::inotify_add_watch(fd_, dir.c_str(), IN_CREATE | IN_MOVED_TO);
    }
    ~FolderEvents() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    void count() {
        alignas(inotify_event) char buf[1 << 14];
        for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;) {
            for (char* p = buf; p < buf + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->mask & IN_CREATE) ++created;
                if (e->mask & IN_MOVED_TO) ++renamed;
                p += sizeof(inotify_event) + e->len;
            }
        }
    }
    int created = 0;
    int renamed = 0;

private:
    int fd_;
};

// The file that one write per repaired key leaves, key by key, as the Windows calls would.
std::string oneWritePerKey(std::string text) {
    for (const FieldFlagSetting& flag : kFieldFlags) {
        const auto value = parseStoredNumber(profileValue(text, kSettingsSection, flag.key, "NULL"));
        if (!value || *value == -1)
            text = withProfileValue(text, kSettingsSection, flag.key, std::to_string(flag.defaultValue));
    }
    return text;
}

struct RepairCase {
    const char* name;
    std::string before;  // "" for no file
};

class OneRepair : public ::testing::TestWithParam<RepairCase> {};

TEST_P(OneRepair, IsOneReplaceWithTheBytesOfOneWritePerKey) {
    TempFolder tmp;
    Survey survey;
    survey.ExeDir = tmp.path().string();
    if (!GetParam().before.empty()) tmp.write("P_Morvane.ini", GetParam().before);
    FolderEvents events(tmp.path().string());
    ASSERT_TRUE(events.ok());
    LoadCamSetV(survey);
    events.count();
    EXPECT_EQ(events.renamed, 1);
    EXPECT_EQ(events.created, 1);  // the one temporary file
    EXPECT_EQ(readBytes(settingsFilePath(survey.ExeDir)), oneWritePerKey(GetParam().before));
}

INSTANTIATE_TEST_SUITE_P(
    Table, OneRepair,
    ::testing::Values(RepairCase{"FirstStart", ""},
                      RepairCase{"SomeKeysBad", "[Morvane_Setup_Value]\r\nCamSetV_3=x\r\nCamSetV_9=1\r\nCamSetV_12=-1\r\n"},
                      RepairCase{"OtherSectionsAndNoLastLineEnd",
                                 "[Other]\r\nCamSetV_1=1\r\n\r\n[morvane_setup_value]\r\n  CamSetV_2 = 7\r\n\r\n[Tail]\r\nx=1"}),
    [](const auto& info) { return std::string(info.param.name); });

// The file may grow by 30 bytes: one write per key would have stored the first two repairs
// and failed at the third. All or nothing: the file stays as it was, and the flags are those
// of a load that ended at the first repair.
TEST(OneRepairFails, LeavesTheFileAsItWas) {
    TempFolder tmp;
    std::string before = "[Morvane_Setup_Value]\r\nCamSetV_1=1\r\nCamSetV_2=5\r\nCamSetV_3=1\r\nCamSetV_5=0\r\n";
    const auto ini = tmp.write("P_Morvane.ini", before);
    const int code = runInChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = before.size() + 30;
        const rlimit r{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &r) != 0) return 3;
        Survey survey;
        survey.ExeDir = tmp.path().string();
        survey.CamSetV[9] = 7;  // a value the load never reaches
        int thrown = 0;
        try {
            LoadCamSetV(survey);
        } catch (const EIniFileException&) {
            ++thrown;
        }
        if (thrown != 1) return 4;
        const int want[20] = {1, 5, 1, 0, 0, 0, 0, 0, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
        for (int n = 1; n <= 20; ++n)
            if (survey.CamSetV[n] != want[n - 1]) return 10 + n;
        return 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readBytes(ini), before);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(tmp.path()), {}), 1);
}

}  // namespace
}  // namespace morvane
