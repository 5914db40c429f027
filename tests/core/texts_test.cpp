#include <gtest/gtest.h>

#include <algorithm>

#include "core/platform/codec.h"
#include "core/texts.h"

namespace morvane {
namespace {

// Each text in code page 936 and back, so that none was lost on the way in.
TEST(Texts, AreTheCodePageFormsOfTheirWords) {
    EXPECT_EQ(cp936ToUtf8(texts::hintCaption()), "提示");
    EXPECT_EQ(cp936ToUtf8(texts::waitReading()), "系统正在读取数据，请稍后...");
    EXPECT_EQ(cp936ToUtf8(texts::noLogChosen()), "尚未选定日志文件！");
    EXPECT_EQ(cp936ToUtf8(texts::waitProcessing()), "系统正在处理，请稍后...");
    EXPECT_EQ(cp936ToUtf8(texts::savedPrefix()), "文件已经存盘");
    EXPECT_EQ(cp936ToUtf8(texts::readProgress(100000)), "已经处理完第100000行");
    EXPECT_EQ(cp936ToUtf8(texts::extractProgress(0)), "处理完第0行.");
    EXPECT_EQ(cp936ToUtf8(texts::extractTotal(12)), "处理完总12行.");
    EXPECT_EQ(cp936ToUtf8(texts::pairProgress(10000)), "处理第10000行..");
    EXPECT_EQ(cp936ToUtf8(texts::photoTotal(0)), "总0图");
}

TEST(Texts, CountBytesOfTheCodePage) {
    EXPECT_EQ(texts::photoTotal(0), "\xD7\xDC" "0\xCD\xBC");
    EXPECT_EQ(texts::photoTotal(12).size(), 6u);
    EXPECT_EQ(texts::hintCaption(), "\xCC\xE1\xCA\xBE");
    EXPECT_EQ(texts::noLogChosen().substr(texts::noLogChosen().size() - 2), "\xA3\xA1");  // full-width "！"
}

TEST(Texts, TipsAreSixLinesJoinedByCr) {
    const std::string& tips = texts::tips();
    EXPECT_EQ(std::count(tips.begin(), tips.end(), '\r'), 5);
    EXPECT_EQ(tips.find('\n'), std::string::npos);
    EXPECT_NE(tips.back(), '\r');
    EXPECT_EQ(tips.substr(tips.find('\r') + 1, 2), "  ");
    EXPECT_EQ(cp936ToUtf8(tips.substr(0, tips.find('\r'))), "1)确认照片文件和日志文件在同一个目录中");
}

}  // namespace
}  // namespace morvane
