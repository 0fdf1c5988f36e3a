#pragma once

// Which language the program speaks to the user. Russian is the source language; English is the
// translation the front ends apply (the .ts of the window, TextsEnglish.h for the core's texts).

#include <string_view>

namespace orvantis::settings {

enum class Language
{
    Russian,
    English,
};

// Options::InterfaceLanguage
inline constexpr int SystemLanguageChoice = 0;
inline constexpr int RussianLanguageChoice = 1;
inline constexpr int EnglishLanguageChoice = 2;

// The language of a locale's messages: the first non-empty of LC_ALL, LC_MESSAGES and LANG, as the
// C library takes them; Russian for "ru" and "ru_*", English for anything else, none set included.
[[nodiscard]] Language LocaleLanguage(std::string_view lcAll, std::string_view lcMessages,
                                      std::string_view lang) noexcept;

// The stored choice applied to the locale's language; a value the choice does not know means the
// locale's, as a missing key does.
[[nodiscard]] Language InterfaceLanguageOf(int choice, Language locale) noexcept;

} // namespace orvantis::settings
