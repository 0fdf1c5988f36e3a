#pragma once

// Catalogue structures and the comparison keys of a table row.

#include "core/catalog/CatalogTable.h"
#include "core/matching/Normalize.h"

#include <string>

namespace orvantis::matching {

// In the order of the structure selectors.
enum class CatalogStructure
{
    ArtistAlbum = 0,
    ArtistYearAlbum = 1,
    ArtistAlbumYear = 2,
    ArtistYearAlbumJoined = 3,
    ArtistAlbumYearJoined = 4,
};

constexpr bool IsJoined(CatalogStructure s) noexcept
{
    return static_cast<int>(s) >= 3;
}
constexpr bool HasAlbumYear(CatalogStructure s) noexcept
{
    return s == CatalogStructure::ArtistYearAlbum || s == CatalogStructure::ArtistAlbumYear;
}

// Run-wide switches, fixed when a run starts.
struct KeySwitches
{
    bool Joined = false;      // compare one joined key on both sides
    bool AlbumYears = false;  // [Y] of NormalizeAlbum
    bool JoinedYears = false; // [Y] of NormalizeJoined
    bool Ignore = false;      // [I]: the operation's "Не учитывать типы альбомов"
};

// Switches of a two-table run from both structures.
KeySwitches MakeKeySwitches(CatalogStructure master, CatalogStructure slave, bool ignore) noexcept;
// Switches of a one-table run (duplicates): the Master structure alone.
KeySwitches MakeKeySwitches(CatalogStructure only, bool ignore) noexcept;

struct RowKeys
{
    std::string ArtistKey;
    std::string AlbumKey;
};

// Keys of one table row; artistCol / albumCol are the side's column numbers (0 = none: empty text).
// Only reads the table: safe to call from several threads on a table nobody changes.
RowKeys BuildRowKeys(const catalog::CatalogTable& table, int row, int artistCol, int albumCol,
                     CatalogStructure sideStructure, const KeySwitches& switches, IgnoreEntries ignoreList);

} // namespace orvantis::matching
