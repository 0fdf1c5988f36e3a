/*
 * Checks how the interface language is chosen. LocaleLanguage takes LC_ALL over LC_MESSAGES over
 * LANG and answers Russian only for the ru language. InterfaceLanguageOf lets a stored choice
 * override that locale answer. ReadSettings and StoreSettings carry the choice through the
 * InterfaceLanguage key of the settings file.
 */
#include "core/settings/InterfaceLanguage.h"

#include "core/settings/Settings.h"

#include <gtest/gtest.h>

namespace settings = orvantis::settings;
using settings::Language;

namespace {

struct LocaleCase
{
    std::string_view Name, LcAll, LcMessages, Lang;
    Language Expected;
};

// The first non-empty variable decides, even when it is C. The language part must be exactly ru,
// so rue_UA gives English while ru_UA gives Russian.
constexpr LocaleCase LocaleCases[] = {
    {"russian_lang", "", "", "ru_RU.UTF-8", Language::Russian},
    {"ukrainian_russian", "", "", "ru_UA.UTF-8", Language::Russian},
    {"bare_ru", "", "", "ru", Language::Russian},
    {"c_locale", "", "", "C", Language::English},
    {"posix_and_c_utf8", "", "C.UTF-8", "POSIX", Language::English},
    {"nothing_set", "", "", "", Language::English},
    {"english", "", "", "en_US.UTF-8", Language::English},
    {"german", "", "", "de_DE.UTF-8", Language::English},
    {"other_language_starting_ru", "", "", "rue_UA", Language::English},
    {"lc_messages_over_lang", "", "en_GB.UTF-8", "ru_RU.UTF-8", Language::English},
    {"lc_all_over_everything", "ru_RU.UTF-8", "en_GB.UTF-8", "en_US.UTF-8", Language::Russian},
    {"lc_all_c_over_russian", "C", "ru_RU.UTF-8", "ru_RU.UTF-8", Language::English},
};

} // namespace

TEST(InterfaceLanguage, LocaleDecidesRussianOnlyForRu)
{
    for (const LocaleCase& c : LocaleCases)
        EXPECT_EQ(settings::LocaleLanguage(c.LcAll, c.LcMessages, c.Lang), c.Expected) << c.Name;
}

TEST(InterfaceLanguage, StoredChoiceOverridesTheLocaleAndAbsentKeyFollowsIt)
{
    // A file with the section but no InterfaceLanguage key reads as the system choice, which then
    // defers to the locale.
    const settings::Options absent = settings::ReadSettings(settings::IniFile::Parse("[Options]\r\n"), "/p");
    EXPECT_EQ(absent.InterfaceLanguage, settings::SystemLanguageChoice);
    for (const Language locale : {Language::Russian, Language::English}) {
        EXPECT_EQ(settings::InterfaceLanguageOf(absent.InterfaceLanguage, locale), locale);
        EXPECT_EQ(settings::InterfaceLanguageOf(settings::RussianLanguageChoice, locale), Language::Russian);
        EXPECT_EQ(settings::InterfaceLanguageOf(settings::EnglishLanguageChoice, locale), Language::English);
        EXPECT_EQ(settings::InterfaceLanguageOf(7, locale), locale); // a value from a newer version
    }
    const settings::Options english =
        settings::ReadSettings(settings::IniFile::Parse("[Options]\r\nInterfaceLanguage=2\r\n"), "/p");
    EXPECT_EQ(english.InterfaceLanguage, settings::EnglishLanguageChoice);
    settings::IniFile written;
    settings::StoreSettings(english, written);
    EXPECT_EQ(written.Value(settings::OptionsSection, "InterfaceLanguage"), std::optional<std::string>("2"));
}
