/*
 * Checks how a status panel's width follows its text. Setting text and width together measures the
 * code-page bytes, while setting the text alone leaves the width as it was. The panels also have
 * to start empty with fixed widths.
 */
#include <gtest/gtest.h>

#include "core/platform/codec.h"
#include "core/status_panels.h"

namespace morvane {
namespace {

struct WidthCase {
    const char* name;
    std::string utf8;
    int32_t width;
};

class WidthRule : public ::testing::TestWithParam<WidthCase> {};

// 7 px for each byte of the code-page text: a Chinese character counts 2.
TEST_P(WidthRule, SevenPerByte) {
    // "总12图" is 2 + 2 + 2 = 6 bytes in the code page, so 42 px; its 8 bytes of UTF-8 would give
    // 56.
    StatusPanels panels;
    panels.setTextAndWidth(1, utf8ToCp936(GetParam().utf8));
    EXPECT_EQ(panels[1].width, GetParam().width);
}

INSTANTIATE_TEST_SUITE_P(Table, WidthRule,
                         ::testing::Values(WidthCase{"Empty", "", 0}, WidthCase{"LogDir", "D:\\data\\", 56},
                                           WidthCase{"NoPhotos", "总0图", 35}, WidthCase{"TwelvePhotos", "总12图", 42},
                                           WidthCase{"TwoChineseInPath", "/航测/", 42}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StatusPanels, StartEmptyWithTheirFirstWidths) {
    const StatusPanels panels;
    const int32_t widths[StatusPanels::kCount] = {100, 100, 50, 50, 50};
    for (int i = 0; i < StatusPanels::kCount; ++i) {
        EXPECT_EQ(panels[i].text, "") << i;
        EXPECT_EQ(panels[i].width, widths[i]) << i;
    }
}

TEST(StatusPanels, SettingOnlyTheTextKeepsTheWidth) {
    StatusPanels panels;
    // By the byte rule these 8 characters would need 56 px, so a width of 100 shows that nothing
    // was measured.
    panels.setText(0, "250000/3");
    EXPECT_EQ(panels[0].text, "250000/3");
    EXPECT_EQ(panels[0].width, 100);
}

}  // namespace
}  // namespace morvane
