#include "core/catalog/ColumnDetection.h"

#include "core/text/Cp1251.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace catalog = orvantis::catalog;
namespace text = orvantis::text;

namespace {

// A loaded table: rows are the data rows 1.. (UTF-8 in the source), numbered header and column 0.
catalog::CatalogTable MakeTable(const std::vector<std::vector<std::string>>& rows)
{
    catalog::CatalogTable table;
    std::size_t columns = 1;
    for (const auto& row : rows)
        columns = std::max(columns, row.size());
    table.SetColCount(static_cast<int>(columns) + 1);
    table.SetRowCount(static_cast<int>(rows.size()) + 1);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            table.SetCell(static_cast<int>(c) + 1, static_cast<int>(r) + 1, text::Utf8ToCp1251(rows[r][c]));
    catalog::NumberHeaderAndRows(table);
    return table;
}

// count rows of the given cells; the cell of column `col` comes from cellOf(row index 0..).
template <typename F> std::vector<std::vector<std::string>> Rows(int count, int columns, F cellOf)
{
    std::vector<std::vector<std::string>> rows(static_cast<std::size_t>(count),
                                               std::vector<std::string>(static_cast<std::size_t>(columns), "x"));
    for (int r = 0; r < count; ++r)
        for (int c = 0; c < columns; ++c)
            rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = cellOf(r, c);
    return rows;
}

struct Numbers
{
    int Artist, Album, Bitrate;
};

void ExpectNumbers(const catalog::SideColumns& columns, Numbers expected)
{
    EXPECT_EQ(columns.Artist.Value, expected.Artist);
    EXPECT_EQ(columns.Album.Value, expected.Album);
    EXPECT_EQ(columns.Bitrate.Value, expected.Bitrate);
}

TEST(ColumnNumber, EveryChangeIsClampedExceptWithTheOpenRange)
{
    catalog::ColumnNumber n{2, 1, 3, true};
    EXPECT_TRUE(n.Set(0));
    EXPECT_EQ(n.Value, 1);
    EXPECT_TRUE(n.Set(9));
    EXPECT_EQ(n.Value, 3);
    EXPECT_FALSE(n.Set(3)); // already so: no change, no handler
    n.Minimum = 0;
    n.Maximum = 0;
    EXPECT_TRUE(n.Set(7));
    EXPECT_EQ(n.Value, 7);
    EXPECT_EQ(n.Clamp(-4), -4);
}

struct RangeCase
{
    std::string_view Name;
    int DataColumns;
    int Maximum;
    Numbers Start;
};

constexpr RangeCase RangeCases[] = {
    {"five_columns", 5, 5, {1, 2, 3}},
    {"three_columns", 3, 3, {1, 2, 3}},
    {"two_columns", 2, 2, {2, 2, 2}},
    {"one_column", 1, 1, {1, 1, 1}},
};

class ColumnRangesTable : public testing::TestWithParam<RangeCase>
{};

TEST_P(ColumnRangesTable, FollowTheDataColumnCount)
{
    const RangeCase& c = GetParam();
    const auto table = MakeTable(Rows(3, c.DataColumns, [](int, int) { return std::string("x"); }));
    catalog::SideColumns columns;
    catalog::SetColumnRanges(columns, table);
    for (const catalog::ColumnNumber* n : {&columns.Artist, &columns.Album, &columns.Bitrate}) {
        EXPECT_EQ(n->Minimum, 1);
        EXPECT_EQ(n->Maximum, c.Maximum);
    }
    ExpectNumbers(columns, c.Start);
}

INSTANTIATE_TEST_SUITE_P(Table, ColumnRangesTable, testing::ValuesIn(RangeCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(ColumnDetection, EnglishHeaderConfirmsTheStartValues)
{
    auto rows = Rows(10, 3, [](int r, int c) { return c == 2 ? std::string("320") : "v" + std::to_string(r); });
    rows[0] = {"Artist", "Album", "Bitrate"};
    catalog::SideColumns columns;
    catalog::ColumnsAfterLoad(columns, MakeTable(rows), true);
    ExpectNumbers(columns, {1, 2, 3});
}

// Row 1 ГРУППА, НАЗВАНИЕ АЛЬБОМА, КАЧЕСТВО over 29 examined rows: the header scores 30 div 5 = 6,
// so 10 numbers make 16 of 30 (53 per cent) and 9 make 15 (50, not enough).
TEST(ColumnDetection, RussianHeaderNeedsTenNumbersBelowIt)
{
    for (const int numbers : {9, 10}) {
        auto rows = Rows(40, 3, [numbers](int r, int c) {
            if (c < 2)
                return "v" + std::to_string(r);
            return r >= 1 && r <= numbers ? std::string("256") : std::string("n/a");
        });
        rows[0] = {"ГРУППА", "НАЗВАНИЕ АЛЬБОМА", "КАЧЕСТВО"};
        const auto table = MakeTable(rows);
        EXPECT_EQ(catalog::FindArtistColumn(table), 1);
        EXPECT_EQ(catalog::FindAlbumColumn(table), 2);
        EXPECT_EQ(catalog::FindBitrateColumn(table, 0), numbers == 10 ? 3 : -1) << numbers << " numbers";
    }
}

struct BitrateColumnCase
{
    std::string_view Name;
    std::string_view Header; // row 1 of column 3
    std::string_view Cell;   // the filled cells below it
    int Filled;              // how many of rows 2..29 hold Cell
    int Expected;
};

// 100 data rows: L = 30, rows 1..29 examined.
constexpr BitrateColumnCase BitrateColumnCases[] = {
    {"header_and_numbers", "Bitrate", "320", 28, 3},     // 6 + 28 = 34: 113 per cent
    {"fifteen_numbers_no_header", "320", "320", 14, -1}, // 15 of 29: 50 per cent
    {"sixteen_numbers_no_header", "320", "320", 15, 3},  // 16: 53 per cent
    {"kbps_cells_score_two", "", "192 kbps", 8, 3},      // 16: 53 per cent
    {"seven_kbps_cells", "", "192 kbps", 7, -1},         // 14: 47 per cent
    {"years_score_nothing", "", "2005", 28, -1},
    {"times_score_nothing", "", "0:45:10", 28, -1},
    {"decimals_score_nothing", "", "4,5", 28, -1},
    {"bare_vbr_scores_nothing", "", "VBR", 28, -1},
    {"vbr_with_number", "", "VBR 256", 8, 3},             // prefix and number: 2 each
    {"header_word_contained", "MP3 BITR.", "128", 10, 3}, // 6 + 10
    {"header_word_whole_cell_only", "QUALITY INFO", "128", 10, -1},
    {"small_numbers_score_nothing", "", "15", 28, -1},
};

class BitrateColumnTable : public testing::TestWithParam<BitrateColumnCase>
{};

TEST_P(BitrateColumnTable, ScoresTheFirstTwentyNineRows)
{
    const BitrateColumnCase& c = GetParam();
    auto rows = Rows(100, 3, [&c](int r, int col) {
        if (col < 2)
            return "name " + std::to_string(r);
        if (r == 0)
            return std::string(c.Header);
        return r <= c.Filled ? std::string(c.Cell) : std::string("-");
    });
    EXPECT_EQ(catalog::FindBitrateColumn(MakeTable(rows), 0), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, BitrateColumnTable, testing::ValuesIn(BitrateColumnCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(ColumnDetection, BitrateRowsBeyondTheTwentyNinthDoNotCount)
{
    // 15 numbers inside the examined rows and many after them: still 50 per cent.
    auto rows = Rows(100, 3, [](int r, int c) {
        if (c < 2)
            return std::string("name");
        return r < 15 || r >= 29 ? std::string("320") : std::string("-");
    });
    EXPECT_EQ(catalog::FindBitrateColumn(MakeTable(rows), 0), -1);
}

TEST(ColumnDetection, BitrateSearchStartColumnFollowsTheStructure)
{
    // Bitrates in column 2 only.
    const auto table = MakeTable(Rows(20, 3, [](int, int c) { return c == 1 ? std::string("320") : "name"; }));
    EXPECT_EQ(catalog::FindBitrateColumn(table, 0), -1);
    EXPECT_EQ(catalog::FindBitrateColumn(table, 1), 2);
    EXPECT_EQ(catalog::FindBitrateColumn(table, 2), 2);
    // Joined structures start at column 1, which holds bitrates here.
    const auto first = MakeTable(Rows(20, 3, [](int, int c) { return c == 0 ? std::string("192") : "a"; }));
    EXPECT_EQ(catalog::FindBitrateColumn(first, 3), 1);
    EXPECT_EQ(catalog::FindBitrateColumn(first, 4), 1);
    EXPECT_EQ(catalog::FindBitrateColumn(first, 1), -1);
}

TEST(ColumnDetection, OneDataRowNeverYieldsABitrateColumn)
{
    const auto table = MakeTable({{"Artist", "Album", "Bitrate", "320"}});
    EXPECT_EQ(catalog::FindBitrateColumn(table, 0), -1);
}

TEST(ColumnDetection, HeaderSearchesStopAtTheirRowLimits)
{
    auto rows = Rows(10, 4, [](int, int) { return std::string("x"); });
    rows[5][1] = "Artist"; // row 6: found
    rows[6][0] = "Artist"; // row 7: not examined
    rows[3][3] = "Album";  // row 4: found
    rows[4][2] = "Album";  // row 5: not examined
    const auto table = MakeTable(rows);
    EXPECT_EQ(catalog::FindArtistColumn(table), 2);
    EXPECT_EQ(catalog::FindAlbumColumn(table), 4);
    rows[5][1] = "x";
    rows[3][3] = "x";
    EXPECT_EQ(catalog::FindArtistColumn(MakeTable(rows)), -1);
    EXPECT_EQ(catalog::FindAlbumColumn(MakeTable(rows)), -1);
}

TEST(ColumnDetection, HeaderWordsMatchAnywhereInAnyCaseIncludingCyrillic)
{
    const auto table = MakeTable({{"год", "Главный исполнитель", "альбомы"}, {"1", "2", "3"}});
    EXPECT_EQ(catalog::FindArtistColumn(table), 2);
    EXPECT_EQ(catalog::FindAlbumColumn(table), 3);
    EXPECT_EQ(catalog::FindArtistColumn(MakeTable({{"x", "y", "Band name"}})), 3);
}

TEST(ColumnDetection, WithoutBitrateColumnTheBitrateTakesTheOldAlbumNumber)
{
    const auto table = MakeTable({{"Title", "Artist", "Year", "Genre"}, {"a", "b", "1999", "rock"}});
    catalog::SideColumns columns;
    catalog::ColumnsAfterLoad(columns, table, true);
    // Start values 1, 2, 3: the bitrate copies album 2 before the album search moves it to 1.
    ExpectNumbers(columns, {2, 1, 2});
}

TEST(ColumnDetection, DetectionOffKeepsTheStartValues)
{
    const auto table = MakeTable({{"Title", "Artist", "Year", "Genre"}, {"a", "b", "1999", "rock"}});
    catalog::SideColumns columns;
    catalog::ColumnsAfterLoad(columns, table, false);
    ExpectNumbers(columns, {1, 2, 3});
}

TEST(ColumnDetection, JoinedStructureDisablesTheAlbumNumberAndBackAgain)
{
    const auto table = MakeTable({{"Artist", "Genre", "Notes"}, {"Queen - 1991 - Innuendo", "rock", ""}});
    catalog::SideColumns columns;
    catalog::ColumnsAfterLoad(columns, table, true);
    ExpectNumbers(columns, {1, 2, 2});

    catalog::ApplyStructureChange(columns, table, 3, true);
    EXPECT_FALSE(columns.Album.Enabled);
    EXPECT_EQ(columns.Album.Minimum, 0);
    EXPECT_EQ(columns.Album.Maximum, 0);
    // The album number reads 0 when the bitrate falls back to it; the bitrate field crops that to 1.
    ExpectNumbers(columns, {1, 0, 1});

    catalog::ApplyStructureChange(columns, table, 0, false);
    EXPECT_TRUE(columns.Album.Enabled);
    EXPECT_EQ(columns.Album.Minimum, 1);
    EXPECT_EQ(columns.Album.Maximum, 3);
    ExpectNumbers(columns, {1, 2, 3});
}

TEST(ColumnDetection, LoadingEnablesTheAlbumNumberAgain)
{
    const auto table = MakeTable({{"a", "b", "c"}});
    catalog::SideColumns columns;
    catalog::ApplyStructureChange(columns, table, 4, false);
    ASSERT_FALSE(columns.Album.Enabled);
    catalog::ColumnsAfterLoad(columns, table, false);
    EXPECT_TRUE(columns.Album.Enabled);
    ExpectNumbers(columns, {1, 2, 3});
}

} // namespace
