// The parts of the fast engine on their own: its lists sort exactly as the literal lists, its
// index over candidate keys finds exactly what a plain search finds, and its workers run every
// item once and stop when asked.

#include "SearchTestSupport.h"
#include "core/search/RunContext.h"
#include "core/search/fast/CandidateIndex.h"
#include "core/search/fast/EntryList.h"
#include "core/search/fast/Workers.h"
#include "core/search/literal/ValueList.h"
#include "core/text/Cp1251.h"

#include <algorithm>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

using namespace orvantis::search;
using namespace orvantis::search::literal;
namespace fast = orvantis::search::fast;
using orvantis::testing::RecordingObserver;

namespace {

// Keys with many ties: the same letters in both cases, Cyrillic letters, lengths 9, 10 and 100.
std::string RandomKey(std::mt19937& random)
{
    // Whole pieces rather than random bytes make keys that tie exactly or differ only in letter
    // case, so the sort comparisons meet many equal and near-equal keys.
    static const char* const pieces[] = {"a", "A", "b", "\xE0", "\xC0", "ab", "aaaaaaaaa", "aaaaaaaaaa"};
    std::string key;
    // One to three pieces, so most keys come from short concatenations with frequent repeats.
    const int n = 1 + static_cast<int>(random() % 3);
    for (int i = 0; i < n; ++i)
        key += pieces[random() % std::size(pieces)];
    // About one key in twenty is replaced by the same long run, which gives the lists groups of
    // identical long keys.
    if (random() % 20 == 0)
        key = std::string(100, 'z');
    return key;
}

// The row order of the literal list, compared position by position with the fast list's order.
std::vector<int> RowsOf(const MArr& values)
{
    std::vector<int> rows;
    for (const TCatValue& v : values)
        rows.push_back(v.Row);
    return rows;
}

std::vector<int> RowsOf(const fast::EntryList& list)
{
    std::vector<int> rows;
    for (std::size_t i = 0; i < list.Size(); ++i)
        rows.push_back(static_cast<int>(list.Order[i])); // entry k is row k here
    return rows;
}

TEST(FastEntryList, SortsAndCutsExactlyAsTheLiteralList)
{
    std::mt19937 random(11);
    for (int round = 0; round < 300; ++round) {
        fast::KeyPool pool;
        MArr literal;
        fast::EntryList list;
        // Sizes run from 1 to 70 entries.
        const int size = 1 + static_cast<int>(random() % 70);
        for (int r = 0; r < size; ++r) {
            TCatValue v;
            v.Row = r;
            v.ArtistKey = RandomKey(random);
            v.KeyLength = static_cast<std::uint16_t>(v.ArtistKey.size());
            v.Marked = random() % 3 == 0 ? 1 : 0;
            literal.push_back(v);
            fast::Entry e;
            e.Artist = pool.Intern(v.ArtistKey);
            // Add returns the new entry's id, and Order starts as the insertion order; the marked
            // flag is given at insertion.
            list.Order.push_back(list.Add(e, 0, v.Marked != 0));
        }
        // Both lists get the same count of marked entries. The check requires them to keep the
        // same entries and the same relative order after the cut.
        const int marked = static_cast<int>(
            std::count_if(literal.begin(), literal.end(), [](const TCatValue& v) { return v.Marked; }));
        DropMarked(literal, marked);
        list.DropMarked(marked);
        ASSERT_EQ(RowsOf(list), RowsOf(literal)) << "cut, round " << round;
        SortByArtistKey(literal);
        list.SortByArtistKey(pool);
        ASSERT_EQ(RowsOf(list), RowsOf(literal)) << "by artist key, round " << round;
        // Mark some again, cut, then by length, then back by row.
        for (std::size_t i = 0; i < literal.size(); i += 3) {
            literal[i].Marked = 1;
            list.Mark(list.Order[i]);
        }
        // The count of marked positions 0, 3, 6 and so on: with 7 entries that is 0, 3 and 6, and
        // (7 + 2) / 3 gives 3.
        const int again = static_cast<int>((literal.size() + 2) / 3);
        DropMarked(literal, again);
        list.DropMarked(again);
        ASSERT_EQ(RowsOf(list), RowsOf(literal)) << "second cut, round " << round;
        SortByKeyLength(literal);
        list.SortByKeyLength(pool);
        ASSERT_EQ(RowsOf(list), RowsOf(literal)) << "by key length, round " << round;
        // Sorting by row must restore the ascending row order of the entries that survived both
        // cuts.
        SortByRow(literal);
        list.SortByRow();
        ASSERT_EQ(RowsOf(list), RowsOf(literal)) << "by row, round " << round;
    }
}

// A built list keeps no row numbers: entry k is the k-th row not skipped. Skipped rows on both
// sides of the 64-row words, whole skipped words, and ids in and out of order.
TEST(FastEntryList, FindsTheRowsOfEntriesFromTheSkippedRows)
{
    std::mt19937 random(3);
    for (int round = 0; round < 50; ++round) {
        const int rows = 1 + static_cast<int>(random() % 400);
        fast::EntryList list;
        // One 64-bit word per 64 rows, rounded up: 65 rows need 2 words, and bit r % 64 of word r
        // / 64 marks row r.
        list.Skipped.assign(static_cast<std::size_t>(rows + 63) / 64, 0);
        std::vector<std::uint32_t> rowOfEntry;
        for (int r = 0; r < rows; ++r) {
            // Every fifth round skips whole odd-numbered words (rows 64 to 127, 192 to 255 and so
            // on). The other rounds skip about a third of the rows at random, across word edges.
            const bool skip = round % 5 == 0 ? (r / 64) % 2 == 1 : random() % 3 == 0;
            if (skip) {
                list.Skipped[static_cast<std::size_t>(r / 64)] |= std::uint64_t{1} << (r % 64);
            } else {
                // A skipped row gets no entry, so entry ids count only the kept rows. Row 5 after
                // two skipped rows is entry 3.
                list.Add({}, 0, false);
                rowOfEntry.push_back(static_cast<std::uint32_t>(r));
            }
        }
        std::vector<std::uint32_t> ids(rowOfEntry.size());
        for (std::size_t k = 0; k < ids.size(); ++k)
            ids[k] = static_cast<std::uint32_t>(k);
        // Shuffling checks that IdsToRows maps each id in place, whatever the order.
        std::shuffle(ids.begin(), ids.end(), random);
        std::vector<std::uint32_t> expected;
        for (const std::uint32_t id : ids)
            expected.push_back(rowOfEntry[id]);
        std::vector<std::uint32_t> unsorted = ids;
        list.IdsToRows(unsorted);
        ASSERT_EQ(unsorted, expected) << "round " << round;
        // After KeepRowsSorted, converting must give every kept row in ascending order, so the
        // shuffled ids come back sorted as well as mapped.
        list.KeepRowsSorted(ids, true);
        list.IdsToRows(ids);
        ASSERT_EQ(ids, rowOfEntry) << "round " << round;
    }
}

// Index locals are the index's own numbering, so results are compared by key text. A set also
// ignores the order of results and any repeats.
std::set<std::string> Texts(const fast::CandidateIndex& index, const std::vector<std::uint32_t>& locals)
{
    std::set<std::string> texts;
    for (const std::uint32_t k : locals)
        texts.insert(std::string(index.Text(k)));
    return texts;
}

TEST(FastCandidateIndex, FindsWhatAPlainSearchFinds)
{
    std::mt19937 random(5);
    // Short pieces that are prefixes and substrings of one another, plus a letter in two cases, so
    // each probe relation has both hits and misses.
    const char* const pieces[] = {"ka", "lo", "k", "a", "ak", "\xEA", "\xCA", "lok"};
    for (int round = 0; round < 40; ++round) {
        fast::KeyPool pool;
        fast::EntryList list;
        // Duplicate keys among the 60 rows count once in this set, and KeyCount must equal that
        // distinct number.
        std::set<std::string> keys;
        for (int r = 0; r < 60; ++r) {
            std::string key;
            const int n = 1 + static_cast<int>(random() % 4);
            for (int i = 0; i < n; ++i)
                key += pieces[random() % std::size(pieces)];
            keys.insert(key);
            fast::Entry e;
            e.Artist = pool.Intern(key);
            list.Order.push_back(list.Add(e, 0, false));
        }
        fast::CandidateIndex index(pool);
        ASSERT_TRUE(index.Build(list));
        ASSERT_TRUE(index.PrepareContainment());
        ASSERT_EQ(index.KeyCount(), keys.size());
        for (const std::string& probe : {std::string("ka"), std::string("lok"), std::string("kalok"),
                                         std::string("aklo"), std::string("\xEA"), std::string("akaka")}) {
            // Expected results come from a brute-force pass over the distinct keys. The prefixOf
            // and inside sets keep keys at least 2 long and strictly shorter than the probe. The
            // letter set compares first bytes case-insensitively through ToUpper.
            std::set<std::string> startsWith, prefixOf, inside, containing, letter, length;
            for (const std::string& k : keys) {
                if (k.starts_with(probe))
                    startsWith.insert(k);
                if (k.size() >= 2 && k.size() < probe.size() && probe.starts_with(k))
                    prefixOf.insert(k);
                if (k.size() >= 2 && k.size() < probe.size() && probe.find(k) != std::string::npos)
                    inside.insert(k);
                if (k.find(probe) != std::string::npos)
                    containing.insert(k);
                if (orvantis::text::ToUpper(k[0]) == orvantis::text::ToUpper(probe[0]))
                    letter.insert(k);
                if (k.size() == probe.size())
                    length.insert(k);
            }
            std::vector<std::uint32_t> found;
            const auto collect = [&found](std::uint32_t k) { found.push_back(k); };
            index.ForKeysStartingWith(probe, collect);
            EXPECT_EQ(Texts(index, found), startsWith) << probe;
            found.clear();
            // The minimum length 2 given here matches the size() >= 2 filter in the expected sets.
            index.ForKeysPrefixOf(probe, 2, collect);
            EXPECT_EQ(Texts(index, found), prefixOf) << probe;
            found.clear();
            index.ForKeysInside(probe, 2, collect);
            EXPECT_EQ(Texts(index, found), inside) << probe;
            found.clear();
            index.ForKeysContaining(probe, collect);
            EXPECT_EQ(Texts(index, found), containing) << probe;
            found.clear();
            // The first-letter bucket must list keys in nondecreasing length, checked against the
            // previous item.
            std::uint32_t previous = 0;
            for (const fast::BucketItem& item : index.FirstLetterBucket(probe)) {
                found.push_back(item.Local);
                EXPECT_LE(previous, item.Length) << "shortest first";
                previous = item.Length;
            }
            EXPECT_EQ(Texts(index, found), letter) << probe;
            found.clear();
            for (const fast::BucketItem& item : index.LengthBucket(probe.size()))
                found.push_back(item.Local);
            EXPECT_EQ(Texts(index, found), length) << probe;
        }
    }
}

// Context is declared after Request and Observer and built from them, so both are initialised
// before it.
struct Harness
{
    SearchRequest Request;
    RecordingObserver Observer;
    RunContext Context{Request, Observer};
};

TEST(FastWorkers, RunEveryItemOnceAndPollOnlyFromTheRunsThread)
{
    for (const int threads : {1, 2}) {
        Harness h;
        fast::Workers workers(h.Context, threads);
        std::vector<std::atomic<int>> runs(1000);
        std::mutex mutex;
        std::set<std::thread::id> workersSeen;
        std::size_t lastDone = 0;
        bool monotone = true;
        const std::thread::id runThread = std::this_thread::get_id();
        const bool done = workers.ForEach(
            runs.size(), 7,
            [&](std::size_t i, fast::Budget& budget) {
                ++runs[i];
                // Each item spends a third of a quantum, so the budget runs out inside the work.
                // The single-thread check of more than 100 polls relies on this.
                budget.Spend(fast::Budget::Quantum / 3);
                const std::lock_guard<std::mutex> lock(mutex);
                workersSeen.insert(std::this_thread::get_id());
            },
            [&](std::size_t doneItems) {
                // The progress callback must only ever run on the thread that called ForEach.
                EXPECT_EQ(std::this_thread::get_id(), runThread);
                // Done counts passed to the progress callback must never decrease.
                monotone = monotone && doneItems >= lastDone;
                lastDone = doneItems;
            });
        EXPECT_TRUE(done);
        EXPECT_TRUE(monotone) << "progress moves forward";
        // Each counter must be exactly 1: no item was skipped or run twice.
        EXPECT_TRUE(std::all_of(runs.begin(), runs.end(), [](const std::atomic<int>& n) { return n == 1; }));
        // Items may run on no more threads than were asked for.
        EXPECT_LE(workersSeen.size(), static_cast<std::size_t>(threads));
        if (threads == 1) { // with a helper, the run's thread may find all items taken
            EXPECT_GT(h.Observer.Polls, 100) << "polled after chunks and inside long items";
        }
    }
}

TEST(FastWorkers, StopAtThePollThatSeesTheCancel)
{
    for (const int threads : {1, 2}) {
        Harness h;
        // This observer cancels at its fifth poll; the check below expects exactly five polls and
        // no more.
        h.Observer = RecordingObserver(5);
        fast::Workers workers(h.Context, threads);
        std::atomic<int> ran{0};
        // The helper waits for the run's thread to start, or on a busy machine it could take every
        // item before the run's thread polls even once.
        const std::thread::id runThread = std::this_thread::get_id();
        std::atomic<bool> runThreadStarted{false};
        const bool done = workers.ForEach(
            100000, 1,
            [&](std::size_t, fast::Budget&) {
                // The calling thread sets the flag on its first item, and any helper spins until
                // then.
                if (std::this_thread::get_id() == runThread)
                    runThreadStarted = true;
                else
                    while (!runThreadStarted)
                        std::this_thread::yield();
                ++ran;
            },
            [](std::size_t) {});
        // A cancelled ForEach returns false and leaves some of the 100000 items unrun.
        EXPECT_FALSE(done);
        EXPECT_EQ(h.Observer.Polls, 5) << "no poll after the cancel was seen";
        EXPECT_LT(ran.load(), 100000);
    }
}

} // namespace
