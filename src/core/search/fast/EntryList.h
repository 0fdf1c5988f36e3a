#pragma once

// A value list of the fast engine: the entries, never moved, and their current order. The sorts
// are the literal engine's quicksort on the same keys (as ranks), so every permutation, ties
// included, comes out exactly as there.

#include "core/search/fast/KeyPool.h"
#include "core/search/fast/Workers.h"

#include <cstdint>
#include <span>
#include <vector>

namespace orvantis::search::fast {

// Eight bytes: a long list of short rows is mostly entries. What fewer entries need (a bitrate,
// a mark, a row number that does not follow from the id) sits beside them in the list, and the
// key length comes from the key pool.
struct Entry
{
    KeyId Artist = 0; // ArtistKey
    KeyId Album = 0;  // AlbumKey (unused by the search-list passes)
};

// The numbers of every entry's title (TitleNumbers), made with the keys while the list is built
// when the numbers refinement is on, so that judging a pair compares them and never goes back to
// the cells. Kept flat: one array for the whole list.
class EntryNumbers
{
  public:
    std::size_t Size() const noexcept { return m_start.empty() ? 0 : m_start.size() - 1; }
    // The numbers of the next entry id.
    void Add(std::span<const int> numbers);
    std::span<const int> Of(std::uint32_t id) const noexcept
    {
        return {m_numbers.data() + m_start[id], m_start[id + 1] - m_start[id]};
    }
    void Release();

  private:
    std::vector<std::uint32_t> m_start; // entry id's numbers at [m_start[id], m_start[id + 1])
    std::vector<int> m_numbers;
};

class EntryList
{
  public:
    std::vector<Entry> Entries;          // by entry id
    std::vector<std::uint32_t> Order;    // entry ids in list order
    std::vector<std::uint8_t> Marks;     // by entry id: dropped while building, decided while matching
    std::vector<std::uint16_t> Bitrates; // by entry id, kbps, 0 = unknown; empty while all are 0
    // Source rows. Given by entry id in Rows (-1 = none, never output) when Reset made the list;
    // otherwise entry k is the k-th of the rows 0, 1, 2 ... whose bits in Skipped are clear.
    std::vector<std::int32_t> Rows;
    std::vector<std::uint64_t> Skipped;
    // By entry id when the list was built with the numbers refinement on; empty otherwise.
    EntryNumbers TitleNumbers;

    std::size_t Size() const noexcept { return Order.size(); }
    bool Empty() const noexcept { return Order.empty(); }
    Entry& At(std::size_t index) noexcept { return Entries[Order[index]]; }
    const Entry& At(std::size_t index) const noexcept { return Entries[Order[index]]; }
    bool Marked(std::uint32_t id) const noexcept { return Marks[id] != 0; }
    void Mark(std::uint32_t id) noexcept { Marks[id] = 1; }
    std::uint16_t Bitrate(std::uint32_t id) const noexcept { return Bitrates.empty() ? 0 : Bitrates[id]; }
    // Rows follow the ids (entries made by Add): the order of ids is the order of rows.
    bool RowsFollowIds() const noexcept { return Rows.empty(); }

    // `count` unmarked entries without rows (Rows all -1) or keys, in id order, no bitrates.
    void Reset(std::size_t count);
    // A new entry at the end, for the next row not skipped; its id.
    std::uint32_t Add(const Entry& entry, std::uint16_t bitrate, bool marked);
    void SetBitrate(std::uint32_t id, std::uint16_t bitrate);
    // Gives the memory back; the list is empty afterwards.
    void Release();
    // Drops the entry ids without a source row; sorts the rest by row when `byRow`.
    void KeepRowsSorted(std::vector<std::uint32_t>& ids, bool byRow) const;
    // Entry ids (all with a row) become their source rows, in place.
    void IdsToRows(std::vector<std::uint32_t>& ids) const;

    // The literal sorts over the whole list. With a budget they let the run breathe on long
    // lists and return false when the user stopped it (the order is then unspecified).
    bool SortByArtistKey(const KeyPool& keys, Budget* budget = nullptr);
    // Key length = the artist key's length as the literal list stores it (16 bits).
    bool SortByKeyLength(const KeyPool& keys, Budget* budget = nullptr);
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
