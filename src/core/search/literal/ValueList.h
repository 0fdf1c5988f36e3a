#pragma once

// Value lists: catalogue rows prepared for comparison, the one quicksort with its four keys,
// the bucket look-ups of the matching passes, and the cut of set-apart entries.
// The sort is deliberately the plain in-place quicksort: the order it leaves ties in decides
// which candidate a probe meets first, and so which reason it keeps.

#include "core/search/ResultTable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvantis::search::literal {

struct TCatValue
{
    std::uint8_t Marked = 0;   // 1 = set apart (dropped while building, decided while matching)
    std::uint16_t Bitrate = 0; // kbps, 0 = unknown or not read
    std::uint16_t KeyLength = 0;
    std::int32_t Row = -1; // source row; -1 = none, never output
    std::string ArtistKey; // never empty ("#" for nothing)
    std::string AlbumKey;  // "#" in the joined comparison
    std::string Reason;
};

using MArr = std::vector<TCatValue>;

// Inclusive index range; {-1, -1} when there is none.
struct IndexRange
{
    int First = -1;
    int Last = -1;
    bool Empty() const noexcept { return First < 0; }
    friend bool operator==(const IndexRange&, const IndexRange&) = default;
};

// All four sort values[lo..hi] (inclusive) in place; lo > hi or an empty list does nothing.
void SortByArtistKey(MArr& values, int lo, int hi); // case-insensitive, Windows-1251 upper-case table
void SortByMarked(MArr& values, int lo, int hi);    // decimal text of Marked
void SortByKeyLength(MArr& values, int lo, int hi); // decimal text of KeyLength: "10" before "9"
void SortByRow(MArr& values, int lo, int hi);       // Row as signed integers

// Whole-list conveniences.
inline void SortByArtistKey(MArr& values)
{
    SortByArtistKey(values, 0, static_cast<int>(values.size()) - 1);
}
inline void SortByKeyLength(MArr& values)
{
    SortByKeyLength(values, 0, static_cast<int>(values.size()) - 1);
}
inline void SortByRow(MArr& values)
{
    SortByRow(values, 0, static_cast<int>(values.size()) - 1);
}

// On a list sorted by SortByArtistKey: an index whose first ArtistKey character equals letter
// (case-insensitively), or -1; and the run of such entries.
int FindByFirstLetter(const MArr& values, std::string_view letter);
IndexRange FirstLetterRange(const MArr& values, std::string_view letter);

// On a list sorted by SortByKeyLength: an index whose KeyLength decimal text equals lengthText, or -1;
// and the run of such entries.
int FindByKeyLength(const MArr& values, std::string_view lengthText);
IndexRange KeyLengthRange(const MArr& values, std::string_view lengthText);

// SortByMarked over the whole list, then the last count entries are cut off. count must be the
// number of entries whose Marked is 1. Nothing happens when count is 0 or the list is empty.
void DropMarked(MArr& values, int count);

// The bucket texts of the passes.
std::string FirstLetterOf(std::string_view key); // first character, "" for an empty key

} // namespace orvantis::search::literal
