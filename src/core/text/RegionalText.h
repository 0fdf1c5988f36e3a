#pragma once

// Numbers, dates and times written and read the way the user's regional formats write them.
// Locale-free: the separator and the patterns come from RegionalFormats, never from the C
// library's locale (the GUI process runs under the user's locale).

#include "core/text/RegionalFormats.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orvantis::text {

// Shortest decimal with at most 15 significant digits (printf's %.15g, "1e+20" style exponents),
// with decimalSeparator in place of the point. Zero is "0" whatever its sign.
std::string FormatNumber15(double value, char decimalSeparator);

// Reads a floating-point number written with the regional separator: blanks (character 32) at
// either end, an optional sign, digits with at most one decimal separator (at least one digit),
// and an optional exponent (e or E, optional sign, digits). No thousands separators, no
// hexadecimal, no INF or NAN. Values out of the double range do not read.
std::optional<double> ParseRegionalFloat(std::string_view text, char decimalSeparator) noexcept;

// Reads a 32-bit integer: blanks at either end, an optional sign, then decimal digits or "$"
// followed by up to 8 hexadecimal digits (taken as the bits of the value, so "$FFFFFFFF" is -1).
// Decimal values outside the 32-bit range do not read.
std::optional<std::int32_t> ParseInteger32(std::string_view text) noexcept;

struct CivilDate
{
    int Year = 1899;
    int Month = 12; // 1..12
    int Day = 30;   // 1..31
};

// The calendar date of a day number counted from 30 December 1899 (day 0).
CivilDate DateOfDayNumber(std::int64_t dayNumber) noexcept;

// A date in a pattern with the tokens d dd M MM yy yyyy; text in single quotes is copied without
// the quotes ('' is one quote); every other character is copied.
std::string FormatDate(const CivilDate& date, std::string_view pattern);

// The time of day that a fraction of 24 hours stands for (0 <= fraction < 1), rounded to the
// millisecond, in a pattern with the tokens H HH (24-hour) h hh (12-hour when the pattern holds
// AP or ap, else 24-hour) m mm s ss AP ap; quoting as in FormatDate.
std::string FormatTimeOfDay(double fraction, std::string_view pattern);

} // namespace orvantis::text
