#pragma once

// Catalogue structures and the comparison keys of a table row.

#include "core/catalog/CatalogTable.h"
#include "core/matching/Normalize.h"
#include "core/matching/Refinements.h"

#include <span>
#include <string>
#include <vector>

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
    RefineOptions Refine;     // all off: the defined keys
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

// The tests a pass applies to a pair of keys, in the measures' argument order (candidate first).
enum class KeyTest
{
    Always,            // the joined comparison's album test
    Similar,           // GestaltSimilarity >= tolerance (equality at 100)
    SimilarOrPrefix,   // Similar, or StartsWithEntry
    SimilarOrContains, // Similar, or ContainsEntry
    RunsBothWays,      // RunSimilarity both ways
    Contains,          // ContainsEntry
};

// One row of a side as the refinements read it: its cells and the keys built from them.
struct RowRef
{
    const catalog::CatalogTable* Table = nullptr;
    int Row = 0;
    int ArtistColumn = 0;
    int AlbumColumn = 0;
    CatalogStructure Structure = CatalogStructure::ArtistAlbum;
    std::string_view ArtistKey;
    std::string_view AlbumKey;
};

// What a run's refinements need beside the rows.
struct RefineRun
{
    KeySwitches Switches; // Switches.Refine: the refinements asked for
    IgnoreEntries Ignore;
    int Tolerance = 90;
};

// Whether a pair that the plain tests accepted stays accepted: containment and starts-with hits
// only on word bounds, titles with differing numbers turned down. Never accepts more, so every
// filter in front of the plain tests stays sound. `why` gets the reason of a turn-down.
bool RefinedPairHolds(const RefineRun& run, KeyTest artist, KeyTest album, const RowRef& candidate, const RowRef& probe,
                      std::string* why = nullptr);

// The word bounds of a row's two keys (see WordStartsOf).
struct RowWordStarts
{
    WordStarts Artist;
    WordStarts Album;
};
RowWordStarts BuildRowWordStarts(const RowRef& row, const KeySwitches& switches, IgnoreEntries ignoreList);
// The bounds of one of them: the artist key's (the joined key's in a joined comparison) or the
// album key's; only that key's cell is read.
WordStarts BuildKeyWordStarts(const RowRef& row, bool artist, const KeySwitches& switches, IgnoreEntries ignoreList);

// The title a row's numbers are read from: the album cell, or in a joined comparison the whole text.
std::string RowTitle(const RowRef& row, const KeySwitches& switches);

// BuildRowKeys with the numbers of the row's title (TitleNumbers of RowTitle) beside the keys: the
// refined cells are made once for both.
RowKeys BuildRowKeys(const catalog::CatalogTable& table, int row, int artistCol, int albumCol,
                     CatalogStructure sideStructure, const KeySwitches& switches, IgnoreEntries ignoreList,
                     std::vector<int>& titleNumbers);

// Where a pair check finds the word bounds of a row's keys (BuildKeyWordStarts): made when a check
// first needs them, since most pairs hold on the measure and never do.
class BoundsSource
{
  public:
    virtual BoundsView Artist() const = 0;
    virtual BoundsView Album() const = 0;

  protected:
    ~BoundsSource() = default;
};

// A row as a pair check reads it when its facts are kept: its keys, its title's numbers (numbers
// on) and its bounds (word bounds on).
struct RowFactsRef
{
    std::string_view ArtistKey;
    std::string_view AlbumKey;
    std::span<const int> Numbers;
    const BoundsSource* Bounds = nullptr;
};

// RefinedPairHolds on the rows' kept facts: the same verdict
// and reason.
bool RefinedPairHolds(const RefineRun& run, KeyTest artist, KeyTest album, const RowFactsRef& candidate,
                      const RowFactsRef& probe, std::string* why = nullptr);

} // namespace orvantis::matching
