// The default ignore list against real release titles: with it, the first operation takes a
// decorated title and its plain form for one album (at least 97 % of the pairs), and it takes no
// pair of different albums for one that an empty list keeps apart.

#include "SearchTestSupport.h"
#include "core/search/Search.h"
#include "core/settings/WordLists.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <iostream>

namespace {

namespace search = orvantis::search;
namespace settings = orvantis::settings;
namespace support = orvantis::testing;

struct TitlePair
{
    std::string Artist, First, Second;
};

std::vector<TitlePair> ReadPairs(const char* file)
{
    std::vector<TitlePair> pairs;
    for (const auto& row : support::ReadTsv(support::DataDir() / "settings/ignore" / file))
        if (row.size() >= 4)
            pairs.push_back({row[0], row[1], row[2]});
    return pairs;
}

// Whether the first operation, with its default settings, finds Slave's album in Master: a run
// over one-album catalogues (plus a header line, since a run needs two rows a side).
bool FirstOperationMatches(const TitlePair& pair, const std::vector<std::string>& ignoreList)
{
    search::SearchRequest request;
    request.Mode = search::SearchMode::MissingInMaster;
    request.Master = support::Side(support::MakeCatalog({{"Artist", "Album"}, {pair.Artist, pair.First}}), 1, 2, 2);
    request.Slave = support::Side(support::MakeCatalog({{"Artist", "Album"}, {pair.Artist, pair.Second}}), 1, 2, 2);
    request.IgnoreList = ignoreList;
    search::SilentObserver observer;
    const search::RunOutcome outcome = search::RunSearch(request, observer);
    for (int r = 1; r < outcome.Result.RowCount(); ++r)
        if (outcome.Result.Cell(2, r) == orvantis::text::Utf8ToCp1251(pair.Second))
            return false; // reported as missing from Master
    return true;
}

TEST(DefaultIgnoreList, MatchesDecoratedTitlesWithTheirPlainForms)
{
    const std::vector<TitlePair> pairs = ReadPairs("decorated_pairs.tsv");
    ASSERT_GE(pairs.size(), 60u);
    const std::vector<std::string> list = settings::DefaultIgnoreList();
    std::size_t matched = 0;
    std::size_t matchedWithoutList = 0;
    for (const TitlePair& pair : pairs) {
        const bool match = FirstOperationMatches(pair, list);
        matched += match ? 1 : 0;
        matchedWithoutList += FirstOperationMatches(pair, {}) ? 1 : 0;
        EXPECT_TRUE(match) << pair.Artist << " / " << pair.First << " / " << pair.Second;
    }
    std::cout << "decorated pairs matched: " << matched << " of " << pairs.size() << " with the default list, "
              << matchedWithoutList << " with an empty list\n";
    EXPECT_GE(matched * 100, pairs.size() * 97);
}

// Two decorations of one album ("(Deluxe Edition)" against "(Remastered 2009)"): neither title
// contains the other, so here the list does the work.
TEST(DefaultIgnoreList, MatchesTwoDecorationsOfOneAlbum)
{
    const std::vector<TitlePair> pairs = ReadPairs("decorated_pairs.tsv");
    const std::vector<std::string> list = settings::DefaultIgnoreList();
    std::size_t total = 0;
    std::size_t matched = 0;
    std::size_t matchedWithoutList = 0;
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        for (std::size_t k = i + 1; k < pairs.size(); ++k) {
            if (pairs[i].Artist != pairs[k].Artist || pairs[i].Second != pairs[k].Second)
                continue;
            const TitlePair both{pairs[i].Artist, pairs[i].First, pairs[k].First};
            ++total;
            matched += FirstOperationMatches(both, list) ? 1 : 0;
            matchedWithoutList += FirstOperationMatches(both, {}) ? 1 : 0;
        }
    }
    std::cout << "pairs of two decorations matched: " << matched << " of " << total << " with the default list, "
              << matchedWithoutList << " with an empty list\n";
    ASSERT_GE(total, 10u);
    EXPECT_GE(matched * 100, total * 97);
    EXPECT_GE(matched, matchedWithoutList);
}

TEST(DefaultIgnoreList, AddsNoFalseMatchToAnEmptyList)
{
    const std::vector<TitlePair> pairs = ReadPairs("must_not_match.tsv");
    ASSERT_GE(pairs.size(), 25u);
    const std::vector<std::string> list = settings::DefaultIgnoreList();
    std::size_t withList = 0;
    std::size_t withoutList = 0;
    for (const TitlePair& pair : pairs) {
        const bool listed = FirstOperationMatches(pair, list);
        const bool plain = FirstOperationMatches(pair, {});
        withList += listed ? 1 : 0;
        withoutList += plain ? 1 : 0;
        EXPECT_FALSE(listed && !plain) << pair.Artist << " / " << pair.First << " / " << pair.Second;
    }
    std::cout << "must-not-match pairs matched: " << withList << " of " << pairs.size() << " with the default list, "
              << withoutList << " with an empty list\n";
}

TEST(DefaultIgnoreList, IsWhatAFirstStartLoads)
{
    const support::TempDir dir;
    EXPECT_EQ(settings::LoadIgnoreListOrDefault(dir / "IgnoreStrings.txt"), settings::DefaultIgnoreList());
    // A file the user emptied stays empty; a file with entries is taken as it is.
    support::WriteFileBytes(dir / "IgnoreStrings.txt", "");
    EXPECT_TRUE(settings::LoadIgnoreListOrDefault(dir / "IgnoreStrings.txt").empty());
    support::WriteFileBytes(dir / "IgnoreStrings.txt", "LIVE\r\nCD\r\n");
    EXPECT_EQ(settings::LoadIgnoreListOrDefault(dir / "IgnoreStrings.txt"), (std::vector<std::string>{"LIVE", "CD"}));
    // Longest first, no entry twice ignoring case, no empty entry.
    const std::vector<std::string> list = settings::DefaultIgnoreList();
    for (std::size_t i = 1; i < list.size(); ++i)
        EXPECT_GE(list[i - 1].size(), list[i].size());
    for (std::size_t i = 0; i < list.size(); ++i)
        for (std::size_t k = i + 1; k < list.size(); ++k)
            EXPECT_FALSE(orvantis::text::EqualsIgnoreCase(list[i], list[k])) << list[i];
}

} // namespace
