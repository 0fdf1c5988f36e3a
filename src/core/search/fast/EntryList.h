#pragma once

// A value list of the fast engine: the entries, never moved, and their current order. The sorts
// are the literal engine's quicksort on the same keys (as ranks), so every permutation, ties
// included, comes out exactly as there.

#include "core/search/fast/KeyPool.h"
#include "core/search/fast/Workers.h"

#include <cstdint>
#include <vector>

namespace orvantis::search::fast {

struct Entry
{
    std::int32_t Row = -1;       // source row; -1 = none, never output
    KeyId Artist = 0;            // ArtistKey
    KeyId Album = 0;             // AlbumKey (unused by the search-list passes)
    std::uint16_t Bitrate = 0;   // kbps, 0 = unknown
    std::uint16_t KeyLength = 0; // the artist key's length as the literal list stores it (16 bits)
    std::uint8_t Marked = 0;     // dropped while building, decided while matching
};

class EntryList
{
  public:
    std::vector<Entry> Entries;       // by entry id
    std::vector<std::uint32_t> Order; // entry ids in list order

    std::size_t Size() const noexcept { return Order.size(); }
    bool Empty() const noexcept { return Order.empty(); }
    Entry& At(std::size_t index) noexcept { return Entries[Order[index]]; }
    const Entry& At(std::size_t index) const noexcept { return Entries[Order[index]]; }

    // The literal sorts over the whole list. With a budget they let the run breathe on long
    // lists and return false when the user stopped it (the order is then unspecified).
    bool SortByArtistKey(const KeyPool& keys, Budget* budget = nullptr);
    bool SortByKeyLength(Budget* budget = nullptr);
    bool SortByRow(Budget* budget = nullptr);
    // SortByMarked, then the last `count` entries are cut (count = the marked ones); nothing
    // happens when count is 0 or the list is empty.
    bool DropMarked(int count, Budget* budget = nullptr);
    // The order that DropMarked leaves for a list of rows 0..rows-1 whose dropped rows (bits
    // set in `marked`, `count` of them) have no entries: Entries holds the kept rows in row
    // order, and Order gets their ids.
    bool DropMarkedRows(std::size_t rows, const std::vector<std::uint64_t>& marked, int count,
                        Budget* budget = nullptr);

    // Position of every entry id in the current order; -1 for entries cut off.
    std::vector<std::int32_t> Positions() const;
};

} // namespace orvantis::search::fast
