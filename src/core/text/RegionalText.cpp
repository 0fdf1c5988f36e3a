/*
 * Parses and formats cell text under the user's regional formats: decimal numbers with a chosen
 * separator, 32-bit integers written in decimal or after a '$' in hex, day numbers counted from
 * 1899-12-30, and date and time patterns. The two formatters walk their pattern left to right.
 * Quoted sections are copied through AppendQuoted, and RunLength measures how many times a token
 * letter repeats so the output width can be chosen. FormatTimeOfDay scans the whole pattern with
 * HasAmPm before writing anything, so an 'h' anywhere in it already knows whether the clock is
 * 12-hour. No function keeps state between calls.
 */
#include "core/text/RegionalText.h"

#include <charconv>
#include <cmath>

namespace orvantis::text {

namespace {

constexpr std::int64_t MillisecondsPerDay = 86'400'000;

bool IsDigit(char c) noexcept
{
    return c >= '0' && c <= '9';
}

int HexValue(char c) noexcept
{
    if (IsDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

std::string_view TrimSpaces(std::string_view text) noexcept
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

// Counts how many characters equal to pattern[at] follow from at onward; an index past the end
// gives 0.
std::size_t RunLength(std::string_view pattern, std::size_t at) noexcept
{
    std::size_t end = at;
    while (end < pattern.size() && pattern[end] == pattern[at])
        ++end;
    return end - at;
}

// Pads with leading zeros up to minDigits but never cuts a longer number: 7 with 2 gives "07", and
// 123 with 2 gives "123".
void AppendNumber(std::string& out, int value, int minDigits)
{
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    for (auto digits = result.ptr - buffer; digits < minDigits; ++digits)
        out += '0';
    out.append(buffer, result.ptr);
}

// Copies a quoted section starting at pattern[at] == '\'' and returns the index after it.
// '' stands for one quote, inside or outside a section; an unterminated section runs to the end.
std::size_t AppendQuoted(std::string& out, std::string_view pattern, std::size_t at)
{
    // A '' at the very start stands for one literal quote, not an empty section, so "'o''clock'"
    // copies as o'clock.
    if (at + 1 < pattern.size() && pattern[at + 1] == '\'') {
        out += '\'';
        return at + 2;
    }
    std::size_t i = at + 1;
    while (i < pattern.size()) {
        if (pattern[i] == '\'') {
            if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
                out += '\'';
                i += 2;
                continue;
            }
            return i + 1;
        }
        out += pattern[i++];
    }
    return i;
}

bool HasAmPm(std::string_view pattern) noexcept
{
    // A '' toggles quoted twice and so leaves the state as it was; AP or ap inside a quoted
    // section does not switch the clock to 12 hours.
    bool quoted = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\'')
            quoted = !quoted;
        else if (!quoted && i + 1 < pattern.size() &&
                 ((pattern[i] == 'A' && pattern[i + 1] == 'P') || (pattern[i] == 'a' && pattern[i + 1] == 'p')))
            return true;
    }
    return false;
}

} // namespace

std::string FormatNumber15(double value, char decimalSeparator)
{
    // This test is also true for -0.0, which therefore prints as "0" rather than "-0".
    if (value == 0.0)
        return "0";
    char buffer[64];
    // Fifteen significant digits in the shortest general form, so 0.1 + 0.2 prints as 0.3, and
    // 1e20 prints as 1e+20 with no decimal separator to replace.
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::general, 15);
    std::string text(buffer, result.ptr);
    for (char& c : text)
        if (c == '.')
            c = decimalSeparator;
    return text;
}

std::optional<double> ParseRegionalFloat(std::string_view text, char decimalSeparator) noexcept
{
    text = TrimSpaces(text);
    // Most cell texts are words: turn them away before any copying.
    if (text.empty() || !(IsDigit(text[0]) || text[0] == '+' || text[0] == '-' || text[0] == decimalSeparator))
        return std::nullopt;
    // The number as from_chars reads it: '.' for the separator, no '+'. Long texts are rare
    // enough to go to the heap.
    char local[64];
    std::string heap;
    char* normal = local;
    // Each input character produces at most one output character (the '+' is dropped and the
    // separator becomes '.'), so text.size() + 1 bytes is always enough.
    if (text.size() + 1 > sizeof local) {
        heap.resize(text.size() + 1);
        normal = heap.data();
    }
    std::size_t length = 0;
    std::size_t i = 0;
    const std::size_t n = text.size();
    if (text[i] == '+' || text[i] == '-') {
        if (text[i] == '-')
            normal[length++] = '-';
        ++i;
    }
    std::size_t digits = 0;
    for (; i < n && IsDigit(text[i]); ++i, ++digits)
        normal[length++] = text[i];
    if (i < n && text[i] == decimalSeparator) {
        normal[length++] = '.';
        for (++i; i < n && IsDigit(text[i]); ++i, ++digits)
            normal[length++] = text[i];
    }
    // Rejects texts with no mantissa digit, such as "-", "," or "+e5"; "5," and ",5" both pass.
    if (digits == 0)
        return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        normal[length++] = 'e';
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-'))
            normal[length++] = text[i++];
        std::size_t exponentDigits = 0;
        for (; i < n && IsDigit(text[i]); ++i, ++exponentDigits)
            normal[length++] = text[i];
        if (exponentDigits == 0)
            return std::nullopt;
    }
    // Any leftover character fails the whole text, so "12 kg", "1 000" and "1,2,3" are not
    // numbers.
    if (i != n)
        return std::nullopt;
    double value = 0;
    const auto result = std::from_chars(normal, normal + length, value);
    // Overflowing exponents such as 1e400 fail here instead of yielding an infinity.
    if (result.ec != std::errc() || result.ptr != normal + length || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::int32_t> ParseInteger32(std::string_view text) noexcept
{
    text = TrimSpaces(text);
    std::size_t i = 0;
    const std::size_t n = text.size();
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    // The hex form takes one to eight digits and wraps in two's complement, so "$FFFFFFFF" and
    // "-$1" both give -1.
    if (i < n && text[i] == '$') {
        ++i;
        if (i == n || n - i > 8)
            return std::nullopt;
        std::uint32_t bits = 0;
        for (; i < n; ++i) {
            const int digit = HexValue(text[i]);
            if (digit < 0)
                return std::nullopt;
            bits = (bits << 4) | static_cast<std::uint32_t>(digit);
        }
        if (negative)
            bits = 0u - bits;
        return static_cast<std::int32_t>(bits);
    }
    if (i == n)
        return std::nullopt;
    std::int64_t value = 0;
    for (; i < n; ++i) {
        if (!IsDigit(text[i]))
            return std::nullopt;
        value = value * 10 + (text[i] - '0');
        // Checking after every digit stops long digit strings from overflowing the 64-bit sum. The
        // bound is 2147483648 and not 2147483647 so that "-2147483648" still fits; the positive
        // value of the same size is turned away below.
        if (value > 2'147'483'648LL)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > 2'147'483'647LL)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

// Day 0 is 1899-12-30 and day 1 is 1899-12-31. Day 25,569 gives z = 719,468, which lands on
// 1970-01-01. Negative day numbers go before 1899.
CivilDate DateOfDayNumber(std::int64_t dayNumber) noexcept
{
    // Days since 1 March of year 0 of the proleptic Gregorian calendar, then eras of 400 years.
    const std::int64_t z = dayNumber - 25'569 + 719'468; // 1899-12-30 is 25,569 days before 1970-01-01
    // Floor division, so negative z falls into the previous 400-year era and not era 0.
    const std::int64_t era = (z >= 0 ? z : z - 146'096) / 146'097;
    const std::int64_t dayOfEra = z - era * 146'097;
    const std::int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36'524 - dayOfEra / 146'096) / 365;
    const std::int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const std::int64_t mp = (5 * dayOfYear + 2) / 153;
    const std::int64_t day = dayOfYear - (153 * mp + 2) / 5 + 1;
    // Months are counted from March (mp 0 = March), so January and February belong to the next
    // calendar year, as the year line below adds.
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    return {static_cast<int>(year), static_cast<int>(month), static_cast<int>(day)};
}

std::string FormatDate(const CivilDate& date, std::string_view pattern)
{
    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'') {
            i = AppendQuoted(out, pattern, i);
            continue;
        }
        const std::size_t run = RunLength(pattern, i);
        // Each d or M token uses at most two letters, so "ddd" prints as dd followed by d. The
        // date 2024-03-05 with "d.M.yy" gives "5.3.24".
        if (c == 'd' || c == 'M') {
            const std::size_t take = run >= 2 ? 2 : 1;
            AppendNumber(out, c == 'd' ? date.Day : date.Month, static_cast<int>(take));
            i += take;
        } else if (c == 'y' && run >= 4) {
            AppendNumber(out, date.Year, 4);
            i += 4;
        } else if (c == 'y' && run >= 2) {
            // Keeps the two-digit year non-negative for years before zero: year -5 gives 95.
            AppendNumber(out, ((date.Year % 100) + 100) % 100, 2);
            i += 2;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

std::string FormatTimeOfDay(double fraction, std::string_view pattern)
{
    // The fraction of a day is rounded to whole milliseconds and clamped into one day. 0.5 gives
    // 43,200,000 ms, which is 12:00:00, and 0.99999999999 stays 23:59:59 rather than rolling over
    // to 24:00.
    std::int64_t ms = std::llround(fraction * static_cast<double>(MillisecondsPerDay));
    if (ms < 0 || !std::isfinite(fraction))
        ms = 0;
    if (ms >= MillisecondsPerDay)
        ms = MillisecondsPerDay - 1;
    const auto hour = static_cast<int>(ms / 3'600'000);
    const auto minute = static_cast<int>(ms / 60'000 % 60);
    const auto second = static_cast<int>(ms / 1000 % 60);
    const bool twelveHour = HasAmPm(pattern);

    std::string out;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const char c = pattern[i];
        if (c == '\'') {
            i = AppendQuoted(out, pattern, i);
            continue;
        }
        if ((c == 'A' || c == 'a') && i + 1 < pattern.size() && pattern[i + 1] == (c == 'A' ? 'P' : 'p')) {
            // Hour 12 reads as PM and hour 0 as AM; with h, both show as 12.
            out += hour < 12 ? (c == 'A' ? "AM" : "am") : (c == 'A' ? "PM" : "pm");
            i += 2;
            continue;
        }
        // As with dates, a token uses at most two letters, so "mmm" prints as minutes twice: first
        // two-digit, then unpadded.
        const std::size_t take = RunLength(pattern, i) >= 2 ? 2 : 1;
        const auto width = static_cast<int>(take);
        if (c == 'H' || (c == 'h' && !twelveHour)) {
            AppendNumber(out, hour, width);
        } else if (c == 'h') {
            AppendNumber(out, hour % 12 == 0 ? 12 : hour % 12, width);
        } else if (c == 'm') {
            AppendNumber(out, minute, width);
        } else if (c == 's') {
            AppendNumber(out, second, width);
        } else {
            out += c;
            i += 1;
            continue;
        }
        i += take;
    }
    return out;
}

} // namespace orvantis::text
