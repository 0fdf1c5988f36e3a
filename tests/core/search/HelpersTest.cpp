#include "SearchTestSupport.h"
#include "core/search/Marking.h"
#include "core/search/ResultTable.h"
#include "core/search/Search.h"
#include "core/text/Texts.h"

#include <gtest/gtest.h>
#include <string>

using namespace orvantis;
using namespace orvantis::search;
using orvantis::catalog::CatalogTable;
using orvantis::catalog::NoColour;

namespace {

struct ElapsedCase
{
    const char* Name;
    std::int64_t Milliseconds;
    const char* Text;
};

constexpr ElapsedCase ElapsedCases[] = {
    {"worked_example", 65432, "1:05 [432]"},
    {"just_under_a_minute", 59999, "0:59 [999]"},
    {"one_minute", 60000, "1:00 [0]"},
    {"nothing", 0, "0:00 [0]"},
    {"nine_seconds_get_a_zero", 9999, "0:09 [999]"},
    {"ten_seconds_do_not", 10000, "0:10 [0]"},
    {"minutes_do_not_wrap", 3723004, "62:03 [4]"},
};

class Elapsed : public ::testing::TestWithParam<ElapsedCase>
{};

TEST_P(Elapsed, FormatsMinutesSecondsAndMilliseconds)
{
    EXPECT_EQ(FormatElapsed(GetParam().Milliseconds), GetParam().Text);
}

INSTANTIATE_TEST_SUITE_P(Table, Elapsed, ::testing::ValuesIn(ElapsedCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(CopyGridRow, CopiesCellsAndCommentsButNotColours)
{
    CatalogTable source;
    source.SetColCount(3);
    source.SetRowCount(3);
    source.SetCell(0, 2, "2");
    source.SetCell(1, 2, "Queen");
    source.SetCell(2, 2, "Innuendo");
    source.SetComment(2, 2, "note");
    source.SetCellColour(1, 2, clAqua);
    CatalogTable target;
    target.SetColCount(4);
    target.SetCell(3, 1, "kept");
    CopyGridRow(source, 2, 1, target);
    EXPECT_EQ(target.RowTexts(1), (std::vector<std::string>{"2", "Queen", "Innuendo", "kept"}));
    EXPECT_EQ(target.Comment(2, 1), "note");
    EXPECT_EQ(target.CellColour(1, 1), NoColour);
}

TEST(FindColumnByHeader, MatchesRowZeroExactlyFromColumnOne)
{
    CatalogTable table;
    table.SetColCount(4);
    table.SetCell(0, 0, "Reason");
    table.SetCell(1, 0, "reason");
    table.SetCell(2, 0, "Reason");
    table.SetCell(3, 0, "Reason");
    EXPECT_EQ(FindColumnByHeader(table, "Reason"), 2);
    EXPECT_EQ(FindColumnByHeader(table, "REASON"), -1);
}

struct ValidateCase
{
    const char* Name;
    SearchMode Mode;
    bool MasterLoaded;
    bool SlaveLoaded;
    bool SearchListEmpty;
    std::string_view Warning; // empty: passes
    AfterWarning Then;
};

const ValidateCase ValidateCases[] = {
    {"missing_needs_master_first", SearchMode::MissingInMaster, false, false, false, texts::MasterNotLoaded,
     AfterWarning::Nothing},
    {"missing_needs_slave", SearchMode::MissingInMaster, true, false, false, texts::SlaveNotLoaded,
     AfterWarning::Nothing},
    {"present_needs_master", SearchMode::PresentInMaster, false, true, false, texts::MasterNotLoaded,
     AfterWarning::Nothing},
    {"present_both_loaded", SearchMode::PresentInMaster, true, true, true, {}, AfterWarning::Nothing},
    {"duplicates_ignore_slave", SearchMode::MasterDuplicates, true, false, true, {}, AfterWarning::Nothing},
    {"duplicates_need_master", SearchMode::MasterDuplicates, false, true, false, texts::MasterNotLoaded,
     AfterWarning::Nothing},
    {"artists_need_slave_first", SearchMode::SearchListArtists, true, false, true, texts::SlaveNotLoaded,
     AfterWarning::Nothing},
    {"artists_need_a_search_list", SearchMode::SearchListArtists, false, true, true, texts::SearchListEmpty,
     AfterWarning::FocusSearchListEntry},
    {"artists_ignore_master", SearchMode::SearchListArtists, false, true, false, {}, AfterWarning::Nothing},
};

class Validate : public ::testing::TestWithParam<ValidateCase>
{};

TEST_P(Validate, ChecksInOrderAndNamesTheFirstFailure)
{
    const ValidateCase& c = GetParam();
    const CatalogTable empty; // the unloaded shape: 2 x 2
    CatalogTable loaded;
    loaded.SetRowCount(3); // a header and one data row count as loaded here
    const std::vector<std::string> list =
        c.SearchListEmpty ? std::vector<std::string>{} : std::vector<std::string>{"QUEEN"};
    const auto failure =
        ValidateSearch(c.Mode, c.MasterLoaded ? &loaded : &empty, c.SlaveLoaded ? &loaded : &empty, list);
    if (c.Warning.empty()) {
        EXPECT_FALSE(failure.has_value());
        return;
    }
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->Warning, c.Warning);
    EXPECT_EQ(failure->Then, c.Then);
}

INSTANTIATE_TEST_SUITE_P(Table, Validate, ::testing::ValuesIn(ValidateCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(Validate, AnyShapeButTwoByTwoCountsAsLoaded)
{
    CatalogTable wide; // three columns, two rows: loaded, even though it holds one line
    wide.SetColCount(3);
    EXPECT_FALSE(ValidateSearch(SearchMode::MasterDuplicates, &wide, nullptr, {}).has_value());
}

TEST(SideSnapshot, SharesTheTableAndTakesTheSidesNumbers)
{
    auto table = std::make_shared<const CatalogTable>();
    catalog::SideColumns columns;
    columns.Artist.Value = 2;
    columns.Album.Value = 3;
    columns.Bitrate.Value = 5;
    const SideSnapshot side = MakeSideSnapshot(table, "C:\\cat.csv", columns, 4);
    EXPECT_EQ(side.Table.get(), table.get()) << "shared, not copied";
    EXPECT_EQ(side.Path, "C:\\cat.csv");
    EXPECT_EQ(side.ArtistColumn, 2);
    EXPECT_EQ(side.AlbumColumn, 3);
    EXPECT_EQ(side.BitrateColumn, 5);
    EXPECT_EQ(side.Structure, matching::CatalogStructure::ArtistAlbumYearJoined);

    // No table counts as not loaded; a selector without an entry means the first structure.
    const SideSnapshot none = MakeSideSnapshot(nullptr, "", columns, -1);
    ASSERT_NE(none.Table, nullptr);
    EXPECT_TRUE(ValidateSearch(SearchMode::MasterDuplicates, none.Table.get(), nullptr, {}).has_value());
    EXPECT_EQ(none.Structure, matching::CatalogStructure::ArtistAlbum);
    EXPECT_EQ(MakeSideSnapshot(table, "", columns, 5).Structure, matching::CatalogStructure::ArtistAlbum);
}

struct MarkCase
{
    const char* Name;
    const char* Reason;
    catalog::Colour Row;    // colour of a cell outside the artist column
    catalog::Colour Artist; // colour of the artist cell
};

const MarkCase MarkCases[] = {
    {"upgrade_note", "HQ: M 128 => S 320", clAqua, clAqua},
    {"upgrade_note_in_lower_case", "hq: M 192 => S 320", clAqua, clAqua},
    {"searched", "Searched!", clLime, clLime},
    {"searched_by_containment", "Searched?", clSilver, clSilver},
    {"unknown_bitrate", "Unknown Bitrate", clYellow, clYellow},
    {"searched_and_upgrade", "Searched! & HQ: M 128 => S 320", clAqua, clLime},
    {"contained_and_upgrade", "Searched? & HQ: M 128 => S 320", clAqua, clSilver},
    {"searched_and_unknown", "Searched! & Unknown Bitrate", clYellow, clLime},
    {"contained_and_unknown", "Searched? & Unknown Bitrate", clYellow, clSilver},
    {"found_position_is_not_theirs", "Found Position!", NoColour, NoColour},
    {"empty_reason", "", NoColour, NoColour},
};

class MarkRows : public ::testing::TestWithParam<MarkCase>
{};

// Row colour and artist-cell colour by reason; the artist column is 2 here.
TEST_P(MarkRows, ColourRowAndArtistCellByReason)
{
    CatalogTable result;
    result.SetColCount(4);
    result.SetCell(3, 0, "Reason");
    result.SetCell(3, 1, GetParam().Reason);
    MarkResultRows(result, 2);
    EXPECT_EQ(ColourName(result.CellColour(1, 1)), ColourName(GetParam().Row));
    EXPECT_EQ(ColourName(result.CellColour(3, 1)), ColourName(GetParam().Row));
    EXPECT_EQ(ColourName(result.CellColour(2, 1)), ColourName(GetParam().Artist));
    EXPECT_EQ(result.CellColour(0, 1), NoColour) << "the row-number column is fixed";
}

INSTANTIATE_TEST_SUITE_P(Table, MarkRows, ::testing::ValuesIn(MarkCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(MarkFoundPositions, ColoursOnlyTheExactCaseText)
{
    CatalogTable result;
    result.SetColCount(3);
    result.SetRowCount(4);
    result.SetCell(2, 0, "Reason");
    result.SetCell(2, 1, "Found Position!");
    result.SetCell(2, 2, "found position!");
    result.SetCell(2, 3, "Searched!");
    MarkFoundPositions(result, 1);
    EXPECT_EQ(result.CellColour(1, 1), clMoneyGreen);
    EXPECT_EQ(result.CellColour(2, 1), clMoneyGreen);
    EXPECT_EQ(result.CellColour(1, 2), NoColour);
    EXPECT_EQ(result.CellColour(1, 3), NoColour);
}

TEST(Marking, NeedsAReasonColumnAndAnArtistColumn)
{
    CatalogTable result;
    result.SetColCount(3);
    result.SetCell(2, 0, "Why");
    result.SetCell(2, 1, "Searched!");
    MarkResultRows(result, 1);
    EXPECT_FALSE(result.HasColours());
    result.SetCell(2, 0, "Reason");
    MarkResultRows(result, 0);
    result.SetCell(2, 1, "Found Position!");
    MarkFoundPositions(result, 0);
    EXPECT_FALSE(result.HasColours());
}

} // namespace
