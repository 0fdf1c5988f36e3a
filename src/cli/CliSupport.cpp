#include "CliSupport.h"

#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace orvantis::cli {

void PrintError(std::string_view cp1251Text)
{
    std::cerr << text::Cp1251ToUtf8(cp1251Text) << '\n';
}

bool ReadableFile(const std::string& file)
{
    std::error_code ignored;
    if (std::filesystem::is_regular_file(std::filesystem::path(file), ignored))
        return true;
    PrintError(std::string(texts::CannotOpenFile) + " " + text::Utf8ToCp1251(file));
    return false;
}

void PrintLoadError(const std::string& file, const Error& error)
{
    if (error.Detail.empty()) {
        std::cerr << text::Cp1251ToUtf8(texts::CannotOpenFile) << ' ' << file << '\n';
        return;
    }
    const std::string message = text::Cp1251ToUtf8(error.Detail);
    if (message.find(file) == std::string::npos)
        std::cerr << file << ": ";
    std::cerr << message << '\n';
}

namespace {

std::string EnvironmentLocale(const char* category)
{
    for (const char* name : {"LC_ALL", category, "LANG"}) {
        const char* value = std::getenv(name);
        if (value != nullptr && *value != '\0')
            return value;
    }
    return {};
}

text::RegionalFormats FormatsForName(const std::string& name)
{
    if (name.rfind("ru", 0) == 0)
        return text::RussianFormats();
    return text::UsEnglishFormats();
}

} // namespace

text::RegionalFormats FormatsForLocale(const std::string& name)
{
    if (!name.empty())
        return FormatsForName(name);
    text::RegionalFormats numeric = FormatsForName(EnvironmentLocale("LC_NUMERIC"));
    const text::RegionalFormats time = FormatsForName(EnvironmentLocale("LC_TIME"));
    numeric.ShortDateFormat = time.ShortDateFormat;
    numeric.LongTimeFormat = time.LongTimeFormat;
    return numeric;
}

} // namespace orvantis::cli
