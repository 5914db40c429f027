#include "core/survey/settings_store.h"

#include <string>

#include "core/failures.h"
#include "core/survey/field_flag_table.h"
#include "core/paths.h"
#include "core/platform/private_profile.h"

namespace morvane {
namespace {

// A stored value is read as at most 2047 bytes (a 2048-byte buffer with its NUL); a longer
// one is cut there and then parsed.
constexpr size_t kReadBufferSize = 2048;
constexpr std::string_view kReadDefault = "NULL";

void writeFlag(const std::string& path, int n, int32_t value) {
    if (!writePrivateProfileString(kSettingsSection, fieldFlag(n).key, std::to_string(value), path))
        throw EIniFileException(path);
}

}  // namespace

void LoadCamSetV(Survey& survey) {
    const std::string path = settingsFilePath(survey.filesDir());
    // Read once; every repair is made to the text in memory and the file is replaced once at
    // the end, all or nothing, with the bytes that one write per repaired key would leave.
    const std::optional<std::string> read = readProfileText(path);
    const std::string_view original = read ? std::string_view(*read) : std::string_view();
    std::string text(original);
    const FieldFlags before = survey.CamSetV;
    int firstRepaired = 0;
    for (const FieldFlagSetting& flag : kFieldFlags) {
        const std::string stored = profileValue(text, kSettingsSection, flag.key, kReadDefault, kReadBufferSize);
        const std::optional<int32_t> value = parseStoredNumber(stored);
        if (value && *value != -1) {
            survey.CamSetV[flag.number] = *value;
            continue;
        }
        survey.CamSetV[flag.number] = flag.defaultValue;
        if (firstRepaired == 0) firstRepaired = flag.number;
        text = withProfileValue(text, kSettingsSection, flag.key, std::to_string(flag.defaultValue));
    }
    if (firstRepaired == 0) return;
    // A file that is there but cannot be read is never replaced by one without its lines.
    if (read && writeProfileText(path, text)) return;
    // As when the first repair's write fails: the flags after it were never loaded.
    for (int n = firstRepaired + 1; n <= FieldFlags::kCount; ++n) survey.CamSetV[n] = before[n];
    throw EIniFileException(path);
}

void SaveCamSetV(Survey& survey, int n, int32_t value) {
    survey.CamSetV[n] = value;
    writeFlag(settingsFilePath(survey.filesDir()), n, value);
}

}  // namespace morvane
