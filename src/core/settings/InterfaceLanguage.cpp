/*
 * Chooses the interface language from locale variables or from the stored choice.
 */
#include "core/settings/InterfaceLanguage.h"

namespace orvantis::settings {

Language LocaleLanguage(std::string_view lcAll, std::string_view lcMessages, std::string_view lang) noexcept
{
    const std::string_view locale = !lcAll.empty() ? lcAll : !lcMessages.empty() ? lcMessages : lang;
    // "ru", "ru_RU.UTF-8" and "ru.UTF-8" give Russian; "rus" and "russian" fail the
    // third-character test and give English.
    const bool russian = locale.starts_with("ru") && (locale.size() == 2 || locale[2] == '_' || locale[2] == '.');
    return russian ? Language::Russian : Language::English;
}

Language InterfaceLanguageOf(int choice, Language locale) noexcept
{
    switch (choice) {
    case RussianLanguageChoice:
        return Language::Russian;
    case EnglishLanguageChoice:
        return Language::English;
    default:
        // SystemLanguageChoice and any unknown number, such as 7 or -1, fall back to the locale's
        // language.
        return locale;
    }
}

} // namespace orvantis::settings
