#include "core/search/fast/EntryList.h"

#include "core/search/QuickSort.h"
#include "core/text/Cp1251.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace orvantis::search::fast {

namespace {

struct Ranked
{
    std::int32_t Key;
    std::uint32_t Id;
};

// The quicksort on precomputed ranks: the comparisons, and so the exchanges, are those of the
// literal sort on its keys whenever the ranks order the entries as the keys do.
template <typename RankOf> void SortBy(EntryList& list, const RankOf& rankOf)
{
    std::vector<Ranked> ranked;
    ranked.reserve(list.Order.size());
    for (const std::uint32_t id : list.Order)
        ranked.push_back({rankOf(list.Entries[id]), id});
    detail::QuickSort(
        ranked, 0, static_cast<int>(ranked.size()) - 1, [](const Ranked& r) { return r.Key; },
        [](const Ranked& r, std::int32_t pivot) { return r.Key < pivot ? -1 : (r.Key > pivot ? 1 : 0); });
    for (std::size_t i = 0; i < ranked.size(); ++i)
        list.Order[i] = ranked[i].Id;
}

// Ranks of values by a comparison on them: equal values compare equal, so ties stay ties.
template <typename Value, typename Less, typename Same>
std::vector<std::pair<Value, std::int32_t>> RankValues(std::vector<Value> values, const Less& less, const Same& same)
{
    std::sort(values.begin(), values.end());
    values.erase(std::unique(values.begin(), values.end()), values.end());
    std::sort(values.begin(), values.end(), less);
    std::vector<std::pair<Value, std::int32_t>> ranks;
    ranks.reserve(values.size());
    std::int32_t rank = 0;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i > 0 && !same(values[i - 1], values[i]))
            ++rank;
        ranks.emplace_back(values[i], rank);
    }
    return ranks;
}

std::string_view DecimalOf(std::uint16_t value, char (&buffer)[8]) noexcept
{
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    (void)ec; // eight bytes hold any 16-bit number
    return {buffer, static_cast<std::size_t>(end - buffer)};
}

} // namespace

void EntryList::SortByArtistKey(const KeyPool& keys)
{
    std::vector<KeyId> ids;
    ids.reserve(Order.size());
    for (const std::uint32_t id : Order)
        ids.push_back(Entries[id].Artist);
    const auto ranks = RankValues(
        std::move(ids), [&keys](KeyId x, KeyId y) { return text::CompareIgnoreCase(keys.Text(x), keys.Text(y)) < 0; },
        [&keys](KeyId x, KeyId y) { return text::CompareIgnoreCase(keys.Text(x), keys.Text(y)) == 0; });
    std::vector<std::int32_t> rankOf(keys.Size(), 0);
    for (const auto& [id, rank] : ranks)
        rankOf[id] = rank;
    SortBy(*this, [&rankOf](const Entry& e) { return rankOf[e.Artist]; });
}

void EntryList::SortByKeyLength()
{
    std::vector<std::uint16_t> lengths;
    for (const std::uint32_t id : Order)
        lengths.push_back(Entries[id].KeyLength);
    // The literal sort compares the decimal texts: "10" comes before "9".
    const auto textLess = [](std::uint16_t x, std::uint16_t y) {
        char bx[8];
        char by[8];
        return DecimalOf(x, bx) < DecimalOf(y, by);
    };
    const std::uint16_t longest = lengths.empty() ? 0 : *std::max_element(lengths.begin(), lengths.end());
    const auto ranks =
        RankValues(std::move(lengths), textLess, [](std::uint16_t x, std::uint16_t y) { return x == y; });
    std::vector<std::int32_t> rankOf(std::size_t{longest} + 1, 0);
    for (const auto& [length, rank] : ranks)
        rankOf[length] = rank;
    SortBy(*this, [&rankOf](const Entry& e) { return rankOf[e.KeyLength]; });
}

void EntryList::SortByRow()
{
    SortBy(*this, [](const Entry& e) { return e.Row; });
}

void EntryList::DropMarked(int count)
{
    if (count <= 0 || Order.empty())
        return;
    // "0" before "1": the decimal texts order as the numbers.
    SortBy(*this, [](const Entry& e) { return std::int32_t{e.Marked}; });
    Order.resize(Order.size() - std::min(Order.size(), static_cast<std::size_t>(count)));
}

std::vector<std::int32_t> EntryList::Positions() const
{
    std::vector<std::int32_t> positions(Entries.size(), -1);
    for (std::size_t i = 0; i < Order.size(); ++i)
        positions[Order[i]] = static_cast<std::int32_t>(i);
    return positions;
}

} // namespace orvantis::search::fast
