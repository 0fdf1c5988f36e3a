#include "core/search/fast/EntryList.h"

#include "core/search/QuickSort.h"
#include "core/text/Cp1251.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <numeric>
#include <string_view>

namespace orvantis::search::fast {

namespace {

struct Ranked
{
    std::int32_t Key;
    std::uint32_t Id;
};

// Work of a partition, in budget units.
bool Pause(Budget* budget, int elements)
{
    return budget == nullptr || elements < 4096 || budget->Spend(static_cast<std::uint32_t>(elements / 8));
}

// The quicksort on precomputed ranks: the comparisons, and so the exchanges, are those of the
// literal sort on its keys whenever the ranks order the entries as the keys do.
template <typename RankOf> bool SortBy(EntryList& list, const RankOf& rankOf, Budget* budget)
{
    std::vector<Ranked> ranked;
    ranked.reserve(list.Order.size());
    for (const std::uint32_t id : list.Order)
        ranked.push_back({rankOf(list.Entries[id]), id});
    if (!detail::QuickSort(
            ranked, 0, static_cast<int>(ranked.size()) - 1, [](const Ranked& r) { return r.Key; },
            [](const Ranked& r, std::int32_t pivot) { return r.Key < pivot ? -1 : (r.Key > pivot ? 1 : 0); },
            [budget](int elements) { return Pause(budget, elements); }))
        return false;
    for (std::size_t i = 0; i < ranked.size(); ++i)
        list.Order[i] = ranked[i].Id;
    return true;
}

std::string_view DecimalOf(std::uint16_t value, char (&buffer)[8]) noexcept
{
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    (void)ec; // eight bytes hold any 16-bit number
    return {buffer, static_cast<std::size_t>(end - buffer)};
}

} // namespace

bool EntryList::SortByArtistKey(const KeyPool& keys, Budget* budget)
{
    // The distinct keys, ranked by the literal comparison: equal ignoring case, equal rank.
    std::vector<std::int32_t> rankOf(keys.Size(), -1);
    std::vector<KeyId> distinct;
    for (const std::uint32_t id : Order) {
        const KeyId key = Entries[id].Artist;
        if (rankOf[key] < 0) {
            rankOf[key] = 0;
            distinct.push_back(key);
        }
    }
    const auto compare = [&keys](KeyId x, KeyId y) { return text::CompareIgnoreCase(keys.Text(x), keys.Text(y)); };
    if (!detail::QuickSort(
            distinct, 0, static_cast<int>(distinct.size()) - 1, [](KeyId k) { return k; }, compare,
            [budget](int elements) { return Pause(budget, 4 * elements); }))
        return false;
    std::int32_t rank = 0;
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        if (i > 0 && compare(distinct[i - 1], distinct[i]) != 0)
            ++rank;
        rankOf[distinct[i]] = rank;
    }
    return SortBy(
        *this, [&rankOf](const Entry& e) { return rankOf[e.Artist]; }, budget);
}

bool EntryList::SortByKeyLength(Budget* budget)
{
    // The literal sort compares the decimal texts: "10" comes before "9".
    std::uint16_t longest = 0;
    for (const std::uint32_t id : Order)
        longest = std::max(longest, Entries[id].KeyLength);
    std::vector<std::uint16_t> lengths(std::size_t{longest} + 1);
    for (std::size_t n = 0; n < lengths.size(); ++n)
        lengths[n] = static_cast<std::uint16_t>(n);
    std::sort(lengths.begin(), lengths.end(), [](std::uint16_t x, std::uint16_t y) {
        char bx[8];
        char by[8];
        return DecimalOf(x, bx) < DecimalOf(y, by);
    });
    std::vector<std::int32_t> rankOf(lengths.size(), 0);
    for (std::size_t r = 0; r < lengths.size(); ++r)
        rankOf[lengths[r]] = static_cast<std::int32_t>(r);
    return SortBy(
        *this, [&rankOf](const Entry& e) { return rankOf[e.KeyLength]; }, budget);
}

bool EntryList::SortByRow(Budget* budget)
{
    return SortBy(
        *this, [](const Entry& e) { return e.Row; }, budget);
}

bool EntryList::DropMarked(int count, Budget* budget)
{
    if (count <= 0 || Order.empty())
        return true;
    // "0" before "1": the decimal texts order as the numbers.
    if (!SortBy(
            *this, [](const Entry& e) { return std::int32_t{e.Marked}; }, budget))
        return false;
    Order.resize(Order.size() - std::min(Order.size(), static_cast<std::size_t>(count)));
    return true;
}

bool EntryList::DropMarkedRows(std::size_t rows, const std::vector<std::uint64_t>& marked, int count, Budget* budget)
{
    // The row numbers take the place of the ids, sorted in place on their marks: the same
    // comparisons and exchanges as DropMarked on a list with an entry for every row.
    Order.resize(rows);
    std::iota(Order.begin(), Order.end(), std::uint32_t{0});
    const auto markOf = [&marked](std::uint32_t row) {
        return static_cast<std::int32_t>((marked[row / 64] >> (row % 64)) & 1);
    };
    if (count > 0 && !Order.empty()) {
        if (!detail::QuickSort(
                Order, 0, static_cast<int>(Order.size()) - 1, markOf,
                [&markOf](std::uint32_t row, std::int32_t pivot) {
                    const std::int32_t mark = markOf(row);
                    return mark < pivot ? -1 : (mark > pivot ? 1 : 0);
                },
                [budget](int elements) { return Pause(budget, elements); }))
            return false;
        Order.resize(Order.size() - std::min(Order.size(), static_cast<std::size_t>(count)));
        if (Order.size() < Order.capacity() / 2)
            Order.shrink_to_fit();
    }
    // A kept row's id: its row number less the dropped rows before it.
    std::vector<std::uint32_t> droppedBefore(marked.size(), 0);
    for (std::size_t w = 1; w < marked.size(); ++w)
        droppedBefore[w] = droppedBefore[w - 1] + static_cast<std::uint32_t>(std::popcount(marked[w - 1]));
    for (std::uint32_t& id : Order) {
        const std::uint64_t below = (std::uint64_t{1} << (id % 64)) - 1;
        id -= droppedBefore[id / 64] + static_cast<std::uint32_t>(std::popcount(marked[id / 64] & below));
    }
    return true;
}

std::vector<std::int32_t> EntryList::Positions() const
{
    std::vector<std::int32_t> positions(Entries.size(), -1);
    for (std::size_t i = 0; i < Order.size(); ++i)
        positions[Order[i]] = static_cast<std::int32_t>(i);
    return positions;
}

} // namespace orvantis::search::fast
