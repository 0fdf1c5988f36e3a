#include "core/matching/Bitrate.h"

#include "core/text/Cp1251.h"

#include <cstdint>
#include <optional>

namespace orvantis::matching {

namespace {

// Values read as a bitrate are below this.
constexpr std::int64_t BitrateLimit = 1500;

// A signed decimal integer ("+12", "-5", "0320"); nothing else, no blanks.
std::optional<std::int64_t> ReadInteger(std::string_view text) noexcept
{
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    std::int64_t value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// A text of 2 to 4 characters that reads as an integer from 0 to 1499; 0 otherwise. A negative
// number is no bitrate and counts as unreadable.
std::uint16_t ShortBitrate(std::string_view text) noexcept
{
    if (text.size() < 2 || text.size() > 4)
        return 0;
    const std::optional<std::int64_t> value = ReadInteger(text);
    if (!value || *value < 0 || *value >= BitrateLimit)
        return 0;
    return static_cast<std::uint16_t>(*value);
}

std::uint16_t BeforeFirst(std::string_view cell, char mark) noexcept
{
    const std::size_t pos = cell.find(mark);
    if (pos == std::string_view::npos)
        return 0;
    return ShortBitrate(text::TrimBlanks(cell.substr(0, pos)));
}

} // namespace

std::uint16_t ReadBitrate(std::string_view cell) noexcept
{
    if (cell.empty())
        return 0;
    if (text::ContainsIgnoreCase(cell, "cd") || text::ContainsIgnoreCase(cell, "ape"))
        return 1410;
    constexpr std::string_view kept = "1234567890-/.,:";
    char digits[5];
    std::size_t n = 0;
    for (const char c : cell) {
        if (kept.find(c) == std::string_view::npos)
            continue;
        if (n == sizeof(digits)) { // five kept characters: too long for step 3 anyway
            n = 0;
            break;
        }
        digits[n++] = c;
    }
    std::uint16_t result = ShortBitrate(std::string_view(digits, n));
    if (result == 0)
        result = BeforeFirst(cell, '/');
    if (result == 0)
        result = BeforeFirst(cell, '-');
    return result;
}

bool SlaveRowDropped(const BitrateRules& rules, std::uint16_t bitrate) noexcept
{
    if (!rules.Work2Bitr)
        return false;
    if (bitrate == 0)
        return rules.Unknown == UnknownBitrate::Skip;
    return rules.OgrBitrMin && bitrate < rules.MinBitrate;
}

MatchVerdict ApplyMatchRule(const BitrateRules& rules, std::uint16_t master, std::uint16_t slave) noexcept
{
    if (!rules.Work2Bitr || master == 0 || slave == 0 || master >= slave)
        return MatchVerdict::Found;
    if (rules.OgrBitrBest)
        return master <= rules.MinBitrateIfFound && slave >= rules.BestBitrateInSlave ? MatchVerdict::Upgrade
                                                                                      : MatchVerdict::Found;
    if (rules.BestBitrate)
        return slave - master >= rules.BestBitrateValue ? MatchVerdict::Upgrade : MatchVerdict::Found;
    return MatchVerdict::Found;
}

std::string UpgradeNote(std::uint16_t master, std::uint16_t slave)
{
    return "HQ: M " + std::to_string(master) + " => S " + std::to_string(slave);
}

bool UnknownBitrateApplies(const BitrateRules& rules, std::uint16_t slave) noexcept
{
    return rules.Work2Bitr && rules.Unknown == UnknownBitrate::Add && slave == 0;
}

} // namespace orvantis::matching
