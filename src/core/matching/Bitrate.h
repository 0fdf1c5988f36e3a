#pragma once

// Reading a bitrate from free text and the bitrate rules of the first operation.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvantis::matching {

// Kilobits per second, 0 = unknown. 1410 stands for lossless CD-quality sources. A number read
// from the cell is 0 .. 1499; a negative one counts as unreadable. Pure and thread-safe.
std::uint16_t ReadBitrate(std::string_view cell) noexcept;

enum class UnknownBitrate
{
    Add = 0,  // "Добавлять"
    Skip = 1, // "Не добавлять"
};

// The bitrate settings a run of the first operation reads (a snapshot of the controls).
struct BitrateRules
{
    bool Work2Bitr = false;  // bitrates read and used at all
    bool OgrBitrMin = false; // drop Slave rows below MinBitrate
    int MinBitrate = 192;
    UnknownBitrate Unknown = UnknownBitrate::Add;
    bool OgrBitrBest = false;     // boundary upgrade rule
    int MinBitrateIfFound = 128;  // Master at most this ...
    int BestBitrateInSlave = 256; // ... and Slave at least this
    bool BestBitrate = false;     // gain upgrade rule
    int BestBitrateValue = 50;    // required gain
};

// Preparation filter for a Slave row (only meaningful while Work2Bitr is on): true = dropped.
bool SlaveRowDropped(const BitrateRules& rules, std::uint16_t bitrate) noexcept;

enum class MatchVerdict
{
    Found,   // the Slave entry counts as found
    Upgrade, // the Slave copy is a marked upgrade: note it, keep scanning
};
// Match rule for a Slave entry that matched a Master entry.
MatchVerdict ApplyMatchRule(const BitrateRules& rules, std::uint16_t master, std::uint16_t slave) noexcept;

// "HQ: M <master> => S <slave>"
std::string UpgradeNote(std::uint16_t master, std::uint16_t slave);

// Unknown-bitrate rule, for a candidate that did not match: true = the reason becomes "Unknown Bitrate".
bool UnknownBitrateApplies(const BitrateRules& rules, std::uint16_t slave) noexcept;

inline constexpr std::string_view UnknownBitrateReason = "Unknown Bitrate";

} // namespace orvantis::matching
