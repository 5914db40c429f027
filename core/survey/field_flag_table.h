#pragma once
// The one table of the twenty field flags: number, key in "P_Morvane.ini", default, and the
// settings dialog's box (flags 13 to 20 have none and are edited in the file only).
#include <array>
#include <cstdint>
#include <string_view>

namespace morvane {

inline constexpr std::string_view kSettingsSection = "Morvane_Setup_Value";

// The flags on by default, kept as the list they are known by: flag n is 1 when ",n,"
// occurs in it.
inline constexpr std::string_view kDefaultFlagList = ",5,6,7,10,11,12,";

constexpr int32_t defaultFromList(int n) {
    char key[8] = {','};
    int len = 1;
    char digits[4] = {};
    int d = 0;
    for (int v = n; v > 0 && d < 4; v /= 10) digits[d++] = static_cast<char>('0' + v % 10);
    while (d > 0) key[len++] = digits[--d];
    key[len++] = ',';
    return kDefaultFlagList.find(std::string_view(key, static_cast<size_t>(len))) != std::string_view::npos ? 1 : 0;
}

struct FieldFlagSetting {
    int number;
    std::string_view key;
    int32_t defaultValue;
    std::string_view box;  // empty when the dialog shows no box for the flag
};

inline constexpr std::array<FieldFlagSetting, 20> kFieldFlags{{
    {1, "CamSetV_1", defaultFromList(1), "CAM1"},
    {2, "CamSetV_2", defaultFromList(2), "CAM2"},
    {3, "CamSetV_3", defaultFromList(3), "CAM3"},
    {4, "CamSetV_4", defaultFromList(4), "CAM4"},
    {5, "CamSetV_5", defaultFromList(5), "CAM5"},
    {6, "CamSetV_6", defaultFromList(6), "CAM6"},
    {7, "CamSetV_7", defaultFromList(7), "CAM7"},
    {8, "CamSetV_8", defaultFromList(8), "CAM8"},
    {9, "CamSetV_9", defaultFromList(9), "CAM9"},
    {10, "CamSetV_10", defaultFromList(10), "CAM10"},
    {11, "CamSetV_11", defaultFromList(11), "CAM11"},
    {12, "CamSetV_12", defaultFromList(12), "CAM12"},
    {13, "CamSetV_13", defaultFromList(13), ""},
    {14, "CamSetV_14", defaultFromList(14), ""},
    {15, "CamSetV_15", defaultFromList(15), ""},
    {16, "CamSetV_16", defaultFromList(16), ""},
    {17, "CamSetV_17", defaultFromList(17), ""},
    {18, "CamSetV_18", defaultFromList(18), ""},
    {19, "CamSetV_19", defaultFromList(19), ""},
    {20, "CamSetV_20", defaultFromList(20), ""},
}};

// The row of flag n (1 to 20).
constexpr const FieldFlagSetting& fieldFlag(int n) { return kFieldFlags.at(static_cast<size_t>(n - 1)); }

}  // namespace morvane
