/*
 * Checks the sorts, the marked-entry cut and the range lookups over MArr lists. Each test builds
 * its list with ListOfKeys, which stores each entry's source position in Row, so after a sort
 * RowsOf shows which source entry landed where. Tie order is compared exactly, and one test holds
 * SortByKeyLength to a reference quicksort run over the lengths written as decimal text. The range
 * lookups are given lists already in the order of the key they search.
 */
#include "core/search/literal/ValueList.h"

#include "core/text/Cp1251.h"

#include <gtest/gtest.h>
#include <random>
#include <string>
#include <utility>
#include <vector>

using namespace orvantis::search;
using namespace orvantis::search::literal;
using namespace orvantis::text::literals;

namespace {

// Builds one entry per key, with Row set to the key's index and KeyLength to its byte count
// narrowed to 16 bits.
MArr ListOfKeys(const std::vector<std::string>& keys)
{
    MArr values;
    for (std::size_t i = 0; i < keys.size(); ++i) {
        TCatValue v;
        v.Row = static_cast<int>(i);
        v.ArtistKey = keys[i];
        v.KeyLength = static_cast<std::uint16_t>(keys[i].size());
        values.push_back(v);
    }
    return values;
}

// Reads back the Row of each entry in list order, which after a sort names the source position now
// at each place.
std::vector<int> RowsOf(const MArr& values)
{
    std::vector<int> rows;
    for (const TCatValue& v : values)
        rows.push_back(v.Row);
    return rows;
}

TEST(ValueListSort, ArtistKeyIgnoresCaseThroughTheCp1251Table)
{
    MArr values = ListOfKeys({"b", std::string("я"_w), "A", std::string("Б"_w)});
    SortByArtistKey(values);
    EXPECT_EQ(RowsOf(values), (std::vector<int>{2, 0, 3, 1})); // A, b, Б, я
}

// Ties are left where the exchanges of the quicksort put them; the passes meet candidates in
// this order, so it is part of the result.
TEST(ValueListSort, TiesEndWhereTheQuicksortLeavesThem)
{
    // Traced through ReferenceQuickSort, the first pass swaps 0 with 4, 1 with 3 and 2 with
    // itself. The left part 0..1 then swaps its pair, and the right part 3..4 swaps its pair,
    // giving 3, 4, 2, 0, 1.
    MArr same = ListOfKeys({"x", "x", "x", "x", "x"});
    SortByArtistKey(same);
    EXPECT_EQ(RowsOf(same), (std::vector<int>{3, 4, 2, 0, 1}));

    // Case is ignored, so Abba and abba tie, as do the three spellings of queen. Their final order
    // comes from the exchanges, not from the source rows.
    MArr mixed = ListOfKeys({"queen", "Abba", "queen", "kino", "QUEEN", "abba"});
    SortByArtistKey(mixed);
    EXPECT_EQ(RowsOf(mixed), (std::vector<int>{1, 5, 3, 4, 0, 2}));
}

TEST(ValueListSort, KeyLengthSortsByDecimalTextSoTenComesBeforeNine)
{
    // Lengths 9, 10, 2, 100, 2 are compared as the texts "9", "10", "2", "100", "2". The two "2"
    // entries end with row 4 ahead of row 2.
    MArr values = ListOfKeys({std::string(9, 'a'), std::string(10, 'a'), "ab", std::string(100, 'a'), "cd"});
    SortByKeyLength(values);
    EXPECT_EQ(RowsOf(values), (std::vector<int>{1, 3, 4, 2, 0})); // 10, 100, 2, 2, 9
}

TEST(ValueListSort, RowRestoresSourceOrderAndEmptyRangesAreHarmless)
{
    MArr values = ListOfKeys({"c", "a", "b"});
    SortByArtistKey(values);
    SortByRow(values);
    EXPECT_EQ(RowsOf(values), (std::vector<int>{0, 1, 2}));
    MArr empty;
    SortByRow(empty);
    // A range whose first index is past its last sorts nothing and leaves the list as it was.
    SortByArtistKey(values, 2, 1);
    EXPECT_EQ(RowsOf(values), (std::vector<int>{0, 1, 2}));
}

// The quicksort exactly as described (left part by recursion, then the right part by the loop),
// over keys given as plain texts.
void ReferenceQuickSort(std::vector<std::pair<std::string, int>>& v, int lo, int hi)
{
    // i is declared outside the loop because the outer condition reads where the last partition
    // stopped.
    int i = 0;
    do {
        i = lo;
        int j = hi;
        // The pivot is copied, so swaps during the pass cannot change the value being compared
        // against.
        const std::string pivot = v[static_cast<std::size_t>((lo + hi) / 2)].first;
        do {
            while (v[static_cast<std::size_t>(i)].first < pivot)
                ++i;
            while (v[static_cast<std::size_t>(j)].first > pivot)
                --j;
            if (i <= j) {
                std::swap(v[static_cast<std::size_t>(i)], v[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        // Only the left part recurses; the right part i..hi is handled by the next turn of the
        // outer loop, with lo moved to i. For a single element, it swaps with itself, i becomes hi
        // + 1 and the loop ends.
        if (lo < j)
            ReferenceQuickSort(v, lo, j);
        lo = i;
    } while (i < hi);
}

TEST(ValueListSort, AgreesWithTheDescribedProcedureOnRandomListsWithManyTies)
{
    // A fixed seed makes every round reproducible, and the round number in the failure message
    // points to the failing list.
    std::mt19937 random(20240611);
    for (int round = 0; round < 300; ++round) {
        const int size = 1 + static_cast<int>(random() % 60);
        // Lengths run from 1 to at most 12, so the texts "10" to "12" can appear and sort before
        // "2". With up to 60 entries over so few lengths, ties are frequent, and their order must
        // match the reference exactly.
        const int distinct = 1 + static_cast<int>(random() % 12); // "10" sorts before "9"
        std::vector<std::string> keys;
        for (int k = 0; k < size; ++k)
            keys.push_back(std::string(1 + random() % static_cast<unsigned>(distinct), 'a'));
        MArr byLength = ListOfKeys(keys);
        SortByKeyLength(byLength);
        std::vector<std::pair<std::string, int>> reference;
        for (int k = 0; k < size; ++k)
            reference.emplace_back(std::to_string(keys[static_cast<std::size_t>(k)].size()), k);
        ReferenceQuickSort(reference, 0, size - 1);
        std::vector<int> expected;
        for (const auto& entry : reference)
            expected.push_back(entry.second);
        ASSERT_EQ(RowsOf(byLength), expected) << "round " << round;
    }
}

TEST(ValueListDropMarked, CutsExactlyTheMarkedEntries)
{
    MArr values = ListOfKeys({"a", "b", "c", "d", "e", "f", "g"});
    for (int row : {0, 3, 5})
        values[static_cast<std::size_t>(row)].Marked = 1;
    // Three entries are marked and the count passed is 3. Four remain, in the order the mark-first
    // sort leaves them rather than in source order.
    DropMarked(values, 3);
    // The cut sorts by the mark first, which reorders what stays.
    EXPECT_EQ(RowsOf(values), (std::vector<int>{2, 4, 6, 1}));
}

TEST(ValueListDropMarked, ZeroCountLeavesListAndOrderAlone)
{
    MArr values = ListOfKeys({"b", "a"});
    values[0].Marked = 1;
    // With a zero count nothing is cut, the marked entry stays, and rows 0 and 1 keep their order.
    DropMarked(values, 0);
    EXPECT_EQ(RowsOf(values), (std::vector<int>{0, 1}));
    MArr empty;
    DropMarked(empty, 2);
    EXPECT_TRUE(empty.empty());
}

struct RangeCase
{
    const char* Name;
    const char* Bucket;
    IndexRange Expected;
};

constexpr RangeCase LetterCases[] = {
    {"first_bucket", "a", {0, 1}}, {"single_entry", "k", {2, 2}},    {"last_bucket", "q", {3, 5}},
    {"case_ignored", "Q", {3, 5}}, {"absent_letter", "m", {-1, -1}}, {"beyond_the_end", "z", {-1, -1}},
};

class FirstLetterRanges : public testing::TestWithParam<RangeCase>
{};

TEST_P(FirstLetterRanges, CoverTheWholeRunOfTheLetter)
{
    const MArr values = ListOfKeys({"abba", "aria", "kino", "queen", "queen", "quinn"}); // already sorted
    const RangeCase& c = GetParam();
    EXPECT_EQ(FirstLetterRange(values, c.Bucket), c.Expected);
    // FindByFirstLetter may land on any entry of the run, so only membership is checked, or -1
    // when the range is empty.
    const int found = FindByFirstLetter(values, c.Bucket);
    if (c.Expected.Empty())
        EXPECT_EQ(found, -1);
    else
        EXPECT_TRUE(found >= c.Expected.First && found <= c.Expected.Last) << found;
}

INSTANTIATE_TEST_SUITE_P(Table, FirstLetterRanges, testing::ValuesIn(LetterCases),
                         [](const auto& row) { return std::string(row.param.Name); });

// After SortByKeyLength the list reads 10, 2, 2, 9 by length text. "1" finds nothing because the
// whole text is compared, not a prefix of "10".
constexpr RangeCase LengthCases[] = {
    {"ten_sorts_first", "10", {0, 0}}, {"two_entries_of_length_two", "2", {1, 2}}, {"last_entry", "9", {3, 3}},
    {"absent_length", "3", {-1, -1}},  {"text_not_number_one", "1", {-1, -1}},
};

class KeyLengthRanges : public testing::TestWithParam<RangeCase>
{};

TEST_P(KeyLengthRanges, CoverTheEntriesOfThatLengthText)
{
    MArr values = ListOfKeys({"ab", std::string(9, 'x'), std::string(10, 'y'), "cd"});
    SortByKeyLength(values);
    const RangeCase& c = GetParam();
    EXPECT_EQ(KeyLengthRange(values, c.Bucket), c.Expected);
    // Only whether FindByKeyLength finds something is checked, since which entry of a run it
    // returns is not pinned here.
    EXPECT_EQ(FindByKeyLength(values, c.Bucket) == -1, c.Expected.Empty());
}

INSTANTIATE_TEST_SUITE_P(Table, KeyLengthRanges, testing::ValuesIn(LengthCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(ValueListRanges, EmptyListHasNoRange)
{
    const MArr values;
    // An empty list answers with a default-constructed IndexRange for both kinds of lookup.
    EXPECT_EQ(FirstLetterRange(values, "a"), IndexRange{});
    EXPECT_EQ(KeyLengthRange(values, "1"), IndexRange{});
}

} // namespace
