/*
 * Checks how the program's language is chosen from the environment and from a name given outright.
 * Each locale case fills a map that stands in for the environment, and languageOfLocale reads it
 * through a lookup callback, so the real variables of the machine play no part. The table fixes
 * which variable wins and that Chinese is the result when nothing settles the matter.
 */
#include "core/language.h"

#include <gtest/gtest.h>

#include <map>

namespace morvane {
namespace {

struct LocaleCase {
    std::map<std::string, std::string> variables;
    Language expected;
};

class LanguageOfLocale : public ::testing::TestWithParam<LocaleCase> {};

TEST_P(LanguageOfLocale, FollowsTheVariablesInTheirOrder) {
    const auto& vars = GetParam().variables;
    // An absent variable gives nullopt and an empty one gives an empty string, which lets the
    // table test both. The lambda refers to the parameter's map and is used only within this test.
    const EnvironmentLookup lookup = [&](const char* name) -> std::optional<std::string> {
        const auto it = vars.find(name);
        if (it == vars.end()) return std::nullopt;
        return it->second;
    };
    EXPECT_EQ(languageOfLocale(lookup), GetParam().expected);
}

// LC_ALL and LC_MESSAGES each win over LANG. LANGUAGE is a list tried from the left: "fr:de:zh_CN"
// passes over two unsupported languages and gives Chinese.
INSTANTIATE_TEST_SUITE_P(
    Cases, LanguageOfLocale,
    ::testing::Values(
        LocaleCase{{}, Language::Chinese},
        LocaleCase{{{"LANG", "en_US.UTF-8"}}, Language::English},
        LocaleCase{{{"LANG", "en"}}, Language::English},
        LocaleCase{{{"LANG", "en_GB@euro"}}, Language::English},
        LocaleCase{{{"LANG", "zh_CN.UTF-8"}}, Language::Chinese},
        LocaleCase{{{"LANG", "C"}}, Language::Chinese},
        LocaleCase{{{"LANG", "POSIX"}}, Language::Chinese},
        LocaleCase{{{"LANG", "C.UTF-8"}}, Language::Chinese},
        LocaleCase{{{"LANG", "de_DE.UTF-8"}}, Language::Chinese},
        LocaleCase{{{"LANG", "eng"}}, Language::Chinese},  // not "en"
        LocaleCase{{{"LANG", "zh_CN.UTF-8"}, {"LC_MESSAGES", "en_US.UTF-8"}}, Language::English},
        LocaleCase{{{"LANG", "en_US.UTF-8"}, {"LC_ALL", "zh_CN.UTF-8"}}, Language::Chinese},
        LocaleCase{{{"LANG", "en_US.UTF-8"}, {"LC_ALL", ""}}, Language::English},  // empty counts as unset
        LocaleCase{{{"LANG", "zh_CN.UTF-8"}, {"LANGUAGE", "en_US:zh"}}, Language::English},
        LocaleCase{{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr:de:zh_CN"}}, Language::Chinese},
        LocaleCase{{{"LANG", "en_US.UTF-8"}, {"LANGUAGE", "fr"}}, Language::English},  // none of ours: the locale
        LocaleCase{{{"LANG", "C"}, {"LANGUAGE", "en"}}, Language::Chinese},  // gettext ignores it under C
        LocaleCase{{{"LANGUAGE", "en"}}, Language::English}));

// Matching is exact, including case, and an unknown name gives nullopt rather than the Chinese
// default of the locale rules, so a caller can tell a wrong name from a choice.
TEST(LanguageNamed, TakesTheTwoNamesOfLangOnly) {
    EXPECT_EQ(languageNamed("zh"), Language::Chinese);
    EXPECT_EQ(languageNamed("en"), Language::English);
    EXPECT_EQ(languageNamed("EN"), std::nullopt);
    EXPECT_EQ(languageNamed(""), std::nullopt);
    EXPECT_EQ(languageNamed("fr"), std::nullopt);
}

}  // namespace
}  // namespace morvane
