#pragma once

// The user's regional formats, passed into the core as a value: the GUI takes them from
// QLocale, the command line from its options or the environment, tests from literals.

#include <string>

namespace orvantis::text {

struct RegionalFormats
{
    char DecimalSeparator = ',';
    // Patterns with the tokens d dd M MM yy yyyy (date) and H HH h hh m mm s ss AP ap (time);
    // other characters are copied. No time-zone part.
    std::string ShortDateFormat = "dd.MM.yyyy";
    std::string LongTimeFormat = "HH:mm:ss";
    // First character of the system's list separator; the .csv writer's separator.
    char ListSeparator = ';';
};

inline RegionalFormats RussianFormats()
{
    return {',', "dd.MM.yyyy", "HH:mm:ss", ';'};
}

inline RegionalFormats UsEnglishFormats()
{
    return {'.', "M/d/yyyy", "h:mm:ss AP", ','};
}

} // namespace orvantis::text
