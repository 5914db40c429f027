#include "core/settings_store.h"

#include <string>

#include "core/failures.h"
#include "core/field_flag_table.h"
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
    const std::string path = settingsFilePath(survey.ExeDir);
    for (const FieldFlagSetting& flag : kFieldFlags) {
        survey.CamSetV[flag.number] = 0;
        const std::string stored =
            getPrivateProfileString(kSettingsSection, flag.key, kReadDefault, path, kReadBufferSize);
        const std::optional<int32_t> value = parseStoredNumber(stored);
        if (value && *value != -1) {
            survey.CamSetV[flag.number] = *value;
            continue;
        }
        // The flag holds its default before the write, so a failed write leaves it so.
        survey.CamSetV[flag.number] = flag.defaultValue;
        writeFlag(path, flag.number, flag.defaultValue);
    }
}

void SaveCamSetV(Survey& survey, int n, int32_t value) {
    survey.CamSetV[n] = value;
    writeFlag(settingsFilePath(survey.ExeDir), n, value);
}

}  // namespace morvane
