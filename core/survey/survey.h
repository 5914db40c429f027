#pragma once
// The state that all commands share, alive for the whole run and never saved. Its fields
// keep the names of the program's state variables, all in one style (ExeDir, PhotoCount):
// a new field follows it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/flightlog/message_format.h"
#include "core/flightlog/log_lines.h"
#include "core/shared_text.h"

namespace morvane {

// The twenty field-selection flags, numbered 1 to 20; a field is chosen when its flag
// holds exactly 1.
class FieldFlags {
public:
    static constexpr int kCount = 20;
    int32_t operator[](int n) const { return v_.at(static_cast<size_t>(n - 1)); }
    int32_t& operator[](int n) { return v_.at(static_cast<size_t>(n - 1)); }
    bool selects(int n) const { return (*this)[n] == 1; }

private:
    std::array<int32_t, kCount> v_{};
};

struct Survey {
    // Paths and names are native bytes; their code page form is only shown.
    std::string ExeDir;          // the program's folder, no trailing "/" except the root
    std::string FilesDir;        // where P_Morvane.ini and P_Morvane.txt live when it is not
                                 // ExeDir (core/platform/settings_folder.h); "" for ExeDir
    std::string LogFileName;     // the chosen log, empty until one is chosen
    std::string LogDir;          // LogFileName's folder, with its trailing "/"
    std::string FirstPhotoName;  // the census's first photo, empty if none
    int32_t PhotoCount = 0;      // entries that the census counted
    FieldFlags CamSetV;          // all 0 until LoadCamSetV
    // What the last fast read saw beyond the working text: the formats the log declares,
    // and the kept lines exactly as read (the flight check works on these, not on edits).
    FmtCatalogue LogFormats;
    SharedText ReadLines;        // the kept lines, each followed by CR LF; the working text's bytes until it changes
    std::vector<int64_t> ReadLineNumbers;  // each kept line's 1-based line in the log (binary: in its --convert text)
    LogDamage ReadDamage;        // what the read of a binary log skipped

    const std::string& filesDir() const { return FilesDir.empty() ? ExeDir : FilesDir; }
};

}  // namespace morvane
