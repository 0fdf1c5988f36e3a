/*
 * Turns core texts kept in Windows-1251 into UTF-8 console messages in a language picked from the
 * locale environment variables, and picks regional number and date formats for a locale.
 * MessageText fixes the language on its first call, and PrintError, ReadableFile and
 * PrintLoadError all print through it to standard error. FormatsForLocale uses an explicit locale
 * name as given; with no name, it combines the numeric formats chosen by LC_NUMERIC with the date
 * and time formats chosen by LC_TIME.
 */
#include "CliSupport.h"

#include "core/settings/InterfaceLanguage.h"
#include "core/text/Cp1251.h"
#include "core/text/Texts.h"
#include "core/text/TextsEnglish.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace orvantis::cli {

namespace {

// Returns an empty string for an unset variable, so LocaleLanguage never receives a null pointer.
const char* EnvironmentValue(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

} // namespace

std::string MessageText(std::string_view cp1251Text)
{
    // Static, so the language is read from the environment once, on the first call; later changes
    // to LC_ALL, LC_MESSAGES or LANG do not affect it.
    static const settings::Language language =
        settings::LocaleLanguage(EnvironmentValue("LC_ALL"), EnvironmentValue("LC_MESSAGES"), EnvironmentValue("LANG"));
    return language == settings::Language::English ? texts::EnglishMessage(cp1251Text) : text::Cp1251ToUtf8(cp1251Text);
}

void PrintError(std::string_view cp1251Text)
{
    std::cerr << MessageText(cp1251Text) << '\n';
}

bool ReadableFile(const std::string& file)
{
    // The error_code overload makes a failing check return false instead of throwing, so a missing
    // file and an inaccessible path give the same message.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(std::filesystem::path(file), ignored))
        return true;
    // The UTF-8 name is converted to Windows-1251 so the whole line can go through PrintError,
    // which converts it back to UTF-8.
    PrintError(std::string(texts::CannotOpenFile) + " " + text::Utf8ToCp1251(file));
    return false;
}

void PrintLoadError(const std::string& file, const Error& error)
{
    // With no detail, the generic cannot-open text is printed, followed by the name as it was
    // typed.
    if (error.Detail.empty()) {
        std::cerr << MessageText(texts::CannotOpenFile) << ' ' << file << '\n';
        return;
    }
    const std::string message = MessageText(error.Detail);
    if (message.find(file) == std::string::npos)
        std::cerr << file << ": ";
    std::cerr << message << '\n';
}

namespace {

std::string EnvironmentLocale(const char* category)
{
    // Takes the first non-empty value of LC_ALL, the given category, then LANG, and treats an
    // empty value as unset. For example, LC_ALL="" with LC_NUMERIC=ru_RU.UTF-8 yields
    // "ru_RU.UTF-8".
    for (const char* name : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

text::RegionalFormats FormatsForName(const std::string& name)
{
    // rfind at position 0 is a prefix test: "ru_RU" and "ru" choose Russian formats, while any
    // other name, including an empty one, falls through to US English.
    if (name.rfind("ru", 0) == 0)
        return text::RussianFormats();
    return text::UsEnglishFormats();
}

} // namespace

text::RegionalFormats FormatsForLocale(const std::string& name)
{
    if (!name.empty())
        return FormatsForName(name);
    // Everything except the short date and long time formats comes from LC_NUMERIC. For example,
    // LC_NUMERIC=en_US with LC_TIME=ru_RU gives US English numbers with Russian date and time
    // formats.
    text::RegionalFormats numeric = FormatsForName(EnvironmentLocale("LC_NUMERIC"));
    const text::RegionalFormats time = FormatsForName(EnvironmentLocale("LC_TIME"));
    numeric.ShortDateFormat = time.ShortDateFormat;
    numeric.LongTimeFormat = time.LongTimeFormat;
    return numeric;
}

} // namespace orvantis::cli
