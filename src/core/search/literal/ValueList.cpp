/*
 * Implements the value-list helpers: four in-place quicksorts, a binary search that finds one
 * matching index, a widening of that index into the run of equal entries, and DropMarked. Each
 * sort gives QuickSort a pivot extractor and a three-way comparison against that pivot. A look-up
 * works only on a list sorted by the same key it compares, because RangeAround assumes that equal
 * entries lie together. KeyLength and Marked are compared as decimal text, so a length look-up
 * takes its length as text.
 */
#include "core/search/literal/ValueList.h"

#include "core/search/QuickSort.h"
#include "core/text/Cp1251.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace orvantis::search::literal {

namespace {

using detail::QuickSort;

// Decimal text of a small unsigned number without allocating.
struct DecimalBuffer
{
    char Data[24];
    std::size_t Size = 0;
    std::string_view View() const noexcept { return {Data, Size}; }
};

DecimalBuffer ToDecimal(long long value) noexcept
{
    DecimalBuffer buffer;
    const auto [end, ec] = std::to_chars(buffer.Data, buffer.Data + sizeof(buffer.Data), value);
    (void)ec; // 24 bytes hold any long long
    buffer.Size = static_cast<std::size_t>(end - buffer.Data);
    return buffer;
}

int CompareText(std::string_view a, std::string_view b) noexcept
{
    const int c = a.compare(b);
    // Folds compare's sign into -1, 0 or 1.
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

std::string_view FirstLetterView(std::string_view key) noexcept
{
    // An empty key yields an empty view.
    return key.substr(0, 1);
}

// cmp gives the sign of an entry against the target. A negative sign moves low up. The match
// returned can be any index in the run, not necessarily the first. An empty list returns -1 at
// once, since high starts at -1.
template <typename Compare> int BinarySearch(const MArr& values, const Compare& cmp)
{
    int low = 0;
    int high = static_cast<int>(values.size()) - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int c = cmp(values[static_cast<std::size_t>(middle)]);
        if (c < 0)
            low = middle + 1;
        else if (c > 0)
            high = middle - 1;
        else
            return middle;
    }
    return -1;
}

// Walks outward from found while cmp stays 0. With first letters a, b, b, b, c and found 2, the
// range is {1, 3}. A found of -1 gives the empty {-1, -1}.
template <typename Compare> IndexRange RangeAround(const MArr& values, int found, const Compare& cmp)
{
    if (found < 0)
        return {};
    int first = found;
    while (first > 0 && cmp(values[static_cast<std::size_t>(first - 1)]) == 0)
        --first;
    int last = found;
    const int end = static_cast<int>(values.size()) - 1;
    while (last < end && cmp(values[static_cast<std::size_t>(last) + 1]) == 0)
        ++last;
    return {first, last};
}

} // namespace

std::string FirstLetterOf(std::string_view key)
{
    return std::string(FirstLetterView(key));
}

void SortByArtistKey(MArr& values, int lo, int hi)
{
    QuickSort(
        values, lo, hi, [](const TCatValue& v) { return v.ArtistKey; },
        [](const TCatValue& v, const std::string& pivot) { return text::CompareIgnoreCase(v.ArtistKey, pivot); });
}

void SortByMarked(MArr& values, int lo, int hi)
{
    // Marked holds only 0 or 1 here, and their text order matches their number order, so set-apart
    // entries end up last.
    QuickSort(
        values, lo, hi, [](const TCatValue& v) { return ToDecimal(v.Marked); },
        [](const TCatValue& v, const DecimalBuffer& pivot) {
            return CompareText(ToDecimal(v.Marked).View(), pivot.View());
        });
}

void SortByKeyLength(MArr& values, int lo, int hi)
{
    // Text order: lengths 9, 10 and 2 sort to "10", "2", "9".
    QuickSort(
        values, lo, hi, [](const TCatValue& v) { return ToDecimal(v.KeyLength); },
        [](const TCatValue& v, const DecimalBuffer& pivot) {
            return CompareText(ToDecimal(v.KeyLength).View(), pivot.View());
        });
}

void SortByRow(MArr& values, int lo, int hi)
{
    // Row is compared as a signed integer, so -1 sorts before every real row.
    QuickSort(
        values, lo, hi, [](const TCatValue& v) { return v.Row; },
        [](const TCatValue& v, std::int32_t pivot) { return v.Row < pivot ? -1 : (v.Row > pivot ? 1 : 0); });
}

int FindByFirstLetter(const MArr& values, std::string_view letter)
{
    return BinarySearch(
        values, [letter](const TCatValue& v) { return text::CompareIgnoreCase(FirstLetterView(v.ArtistKey), letter); });
}

IndexRange FirstLetterRange(const MArr& values, std::string_view letter)
{
    return RangeAround(values, FindByFirstLetter(values, letter), [letter](const TCatValue& v) {
        return text::CompareIgnoreCase(FirstLetterView(v.ArtistKey), letter);
    });
}

int FindByKeyLength(const MArr& values, std::string_view lengthText)
{
    return BinarySearch(
        values, [lengthText](const TCatValue& v) { return CompareText(ToDecimal(v.KeyLength).View(), lengthText); });
}

IndexRange KeyLengthRange(const MArr& values, std::string_view lengthText)
{
    return RangeAround(values, FindByKeyLength(values, lengthText), [lengthText](const TCatValue& v) {
        return CompareText(ToDecimal(v.KeyLength).View(), lengthText);
    });
}

void DropMarked(MArr& values, int count)
{
    if (count <= 0 || values.empty())
        return;
    // After the sort, entries marked 1 sit at the end, so the resize cuts them. std::min keeps a
    // count larger than the list from underflowing; it empties the list instead.
    SortByMarked(values, 0, static_cast<int>(values.size()) - 1);
    values.resize(values.size() - std::min(values.size(), static_cast<std::size_t>(count)));
}

} // namespace orvantis::search::literal
