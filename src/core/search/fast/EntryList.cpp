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

// Work of a partition, in budget units.
bool Pause(Budget* budget, int elements)
{
    return budget == nullptr || elements < 4096 || budget->Spend(static_cast<std::uint32_t>(elements / 8));
}

// The quicksort on precomputed ranks: the comparisons, and so the exchanges, are those of the
// literal sort on its keys whenever the ranks order the entries as the keys do. The ranks sit in
// an array beside the order and move with it, in the narrowest type that holds them: on a long
// list this array is the run's largest passing cost.
template <typename Rank, typename RankOf> bool SortByAs(EntryList& list, const RankOf& rankOf, Budget* budget)
{
    std::vector<std::uint32_t>& order = list.Order;
    std::vector<Rank> ranks;
    ranks.reserve(order.size());
    for (const std::uint32_t id : order)
        ranks.push_back(static_cast<Rank>(rankOf(id, list.Entries[id])));
    const auto at = [](auto& v, int k) -> auto&
    {
        return v[static_cast<std::size_t>(k)];
    };
    return detail::QuickSortAt(
        0, static_cast<int>(order.size()) - 1, [&](int k) { return at(ranks, k); },
        [&](int k, Rank pivot) {
            const Rank rank = at(ranks, k);
            return rank < pivot ? -1 : (rank > pivot ? 1 : 0);
        },
        [&](int k, int l) {
            std::swap(at(ranks, k), at(ranks, l));
            std::swap(at(order, k), at(order, l));
        },
        [budget](int elements) { return Pause(budget, elements); });
}

// Ranks from 0 to maxRank.
template <typename RankOf> bool SortBy(EntryList& list, const RankOf& rankOf, std::int64_t maxRank, Budget* budget)
{
    if (maxRank <= 0xFF)
        return SortByAs<std::uint8_t>(list, rankOf, budget);
    if (maxRank <= 0xFFFF)
        return SortByAs<std::uint16_t>(list, rankOf, budget);
    return SortByAs<std::int32_t>(list, rankOf, budget);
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
        *this, [&rankOf](std::uint32_t, const Entry& e) { return rankOf[e.Artist]; }, rank, budget);
}

bool EntryList::SortByKeyLength(const KeyPool& keys, Budget* budget)
{
    const auto lengthOf = [&keys](const Entry& e) { return static_cast<std::uint16_t>(keys.Text(e.Artist).size()); };
    // The literal sort compares the decimal texts: "10" comes before "9".
    std::uint16_t longest = 0;
    for (const std::uint32_t id : Order)
        longest = std::max(longest, lengthOf(Entries[id]));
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
        *this, [&rankOf, &lengthOf](std::uint32_t, const Entry& e) { return rankOf[lengthOf(e)]; },
        static_cast<std::int64_t>(lengths.size()) - 1, budget);
}

bool EntryList::SortByRow(Budget* budget)
{
    if (RowsFollowIds())
        return SortByAs<std::uint32_t>(
            *this, [](std::uint32_t id, const Entry&) { return id; }, budget);
    return SortByAs<std::int32_t>( // rows from -1 on
        *this, [this](std::uint32_t id, const Entry&) { return Rows[id]; }, budget);
}

bool EntryList::DropMarked(int count, Budget* budget)
{
    if (count <= 0 || Order.empty())
        return true;
    // "0" before "1": the decimal texts order as the numbers.
    if (!SortBy(
            *this, [this](std::uint32_t id, const Entry&) { return std::int32_t{Marks[id]}; }, 1, budget))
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

void EntryList::Reset(std::size_t count)
{
    Entries.assign(count, Entry{});
    Marks.assign(count, 0);
    Rows.assign(count, -1);
    TitleNumbers.Release();
    Bitrates.clear();
    Skipped.clear();
    Order.clear();
}

std::uint32_t EntryList::Add(const Entry& entry, std::uint16_t bitrate, bool marked)
{
    const auto id = static_cast<std::uint32_t>(Entries.size());
    Entries.push_back(entry);
    Marks.push_back(marked ? 1 : 0);
    if (!Bitrates.empty())
        Bitrates.push_back(bitrate);
    else if (bitrate != 0)
        SetBitrate(id, bitrate);
    return id;
}

void EntryList::SetBitrate(std::uint32_t id, std::uint16_t bitrate)
{
    if (Bitrates.empty()) {
        if (bitrate == 0)
            return;
        Bitrates.assign(Entries.size(), 0);
    }
    Bitrates[id] = bitrate;
}

void EntryNumbers::Add(std::span<const int> numbers)
{
    if (m_start.empty())
        m_start.push_back(0);
    m_numbers.insert(m_numbers.end(), numbers.begin(), numbers.end());
    m_start.push_back(static_cast<std::uint32_t>(m_numbers.size()));
}

void EntryNumbers::Release()
{
    std::vector<std::uint32_t>().swap(m_start);
    std::vector<int>().swap(m_numbers);
}

void EntryList::Release()
{
    TitleNumbers.Release();
    // Assigning empty lists would keep their room.
    std::vector<Entry>().swap(Entries);
    std::vector<std::uint32_t>().swap(Order);
    std::vector<std::uint8_t>().swap(Marks);
    std::vector<std::uint16_t>().swap(Bitrates);
    std::vector<std::int32_t>().swap(Rows);
    std::vector<std::uint64_t>().swap(Skipped);
}

void EntryList::KeepRowsSorted(std::vector<std::uint32_t>& ids, bool byRow) const
{
    if (RowsFollowIds()) {
        if (byRow)
            std::sort(ids.begin(), ids.end());
        return;
    }
    std::erase_if(ids, [this](std::uint32_t id) { return Rows[id] < 0; });
    if (byRow)
        std::sort(ids.begin(), ids.end(), [this](std::uint32_t x, std::uint32_t y) { return Rows[x] < Rows[y]; });
}

void EntryList::IdsToRows(std::vector<std::uint32_t>& ids) const
{
    if (!RowsFollowIds()) {
        for (std::uint32_t& id : ids)
            id = static_cast<std::uint32_t>(Rows[id]);
        return;
    }
    // Entry k is the k-th clear bit of Skipped: one walk over the words, the ids taken in
    // ascending order (unsorted ids, a list of at most two, go through an index).
    std::size_t word = 0;
    std::uint32_t keptBefore = 0; // entries in the words before `word`
    const auto rowOf = [&](std::uint32_t id) {
        while (true) {
            const std::uint64_t bits = word < Skipped.size() ? Skipped[word] : 0;
            const auto kept = static_cast<std::uint32_t>(64 - std::popcount(bits));
            if (id < keptBefore + kept) {
                std::uint64_t clear = ~bits;
                for (std::uint32_t n = id - keptBefore; n > 0; --n)
                    clear &= clear - 1;
                return static_cast<std::uint32_t>(word * 64 + static_cast<std::size_t>(std::countr_zero(clear)));
            }
            keptBefore += kept;
            ++word;
        }
    };
    if (std::is_sorted(ids.begin(), ids.end())) {
        for (std::uint32_t& id : ids)
            id = rowOf(id);
        return;
    }
    std::vector<std::size_t> byId(ids.size());
    std::iota(byId.begin(), byId.end(), std::size_t{0});
    std::sort(byId.begin(), byId.end(), [&ids](std::size_t x, std::size_t y) { return ids[x] < ids[y]; });
    for (const std::size_t k : byId)
        ids[k] = rowOf(ids[k]);
}

std::vector<std::int32_t> EntryList::Positions() const
{
    std::vector<std::int32_t> positions(Entries.size(), -1);
    for (std::size_t i = 0; i < Order.size(); ++i)
        positions[Order[i]] = static_cast<std::int32_t>(i);
    return positions;
}

} // namespace orvantis::search::fast
