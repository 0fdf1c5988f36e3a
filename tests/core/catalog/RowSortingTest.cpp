#include "core/catalog/RowSorting.h"

#include "core/text/Cp1251.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

using namespace orvantis::catalog;
using namespace orvantis::text::literals;

namespace {

// One data column (plus the row numbers 1..n in column 0) holding the given texts.
CatalogTable ColumnTable(std::initializer_list<std::string> cells, int extraColumns = 0)
{
    CatalogTable table;
    table.SetRowCount(static_cast<int>(cells.size()) + 1);
    table.SetColCount(2 + extraColumns);
    int row = 1;
    for (const std::string& cell : cells) {
        table.SetCell(0, row, std::to_string(row));
        table.SetCell(1, row++, cell);
    }
    return table;
}

// Applies an order (entry i: the row that goes to row i + 1) to a copy of the table.
CatalogTable Applied(const CatalogTable& table, const std::vector<int>& order)
{
    CatalogTable moved = table;
    for (std::size_t i = 0; i < order.size(); ++i)
        moved.SetRowTexts(static_cast<int>(i) + 1, table.RowTexts(order[i]));
    return moved;
}

// ---- Cell order ----

struct CompareCase
{
    std::string_view Name;
    std::string A, B;
    char Decimal;
    int Sign; // of CompareSortCells(A, B)
};

const CompareCase CompareCases[] = {
    {"numbers_by_value_not_by_text", "9", "10", ',', -1},
    {"regional_decimal_comma", "1,5", "2", ',', -1},
    {"comma_is_text_where_the_point_is_the_separator", "1,5", "2", '.', 1},
    {"negative_and_exponent", "-3", "1e1", '.', -1},
    {"blanks_around_a_number", " 7 ", "10", ',', -1},
    {"numbers_before_texts", "999", "abc", ',', -1},
    {"texts_ignore_case", "abba", "ABBA", ',', 0},
    {"latin_before_cyrillic", "Zeta", "Ария"_w.data(), ',', -1},
    {"yo_right_after_ie", "Ёлка"_w.data(), "Ежи"_w.data(), ',', 1},
    {"yo_before_zhe", "ёлка"_w.data(), "Жук"_w.data(), ',', -1},
    {"shorter_prefix_first", "Kin", "Kino", ',', -1},
};

class CompareSortCellsTable : public ::testing::TestWithParam<CompareCase>
{};

TEST_P(CompareSortCellsTable, HasTheSign)
{
    const CompareCase& c = GetParam();
    const int result = CompareSortCells(c.A, c.B, c.Decimal);
    EXPECT_EQ((result > 0) - (result < 0), c.Sign);
    const int reverse = CompareSortCells(c.B, c.A, c.Decimal);
    EXPECT_EQ((reverse > 0) - (reverse < 0), -c.Sign);
}

INSTANTIATE_TEST_SUITE_P(Table, CompareSortCellsTable, ::testing::ValuesIn(CompareCases),
                         [](const auto& row) { return std::string(row.param.Name); });

// ---- Row order ----

TEST(SortedRows, MixedColumnWithEmptyCellsLastBothWays)
{
    const CatalogTable table = ColumnTable({"b", "", "10", "Ария"_w.data(), "9", "", "A"});
    const std::vector<int> rank = {0, 1, 2, 3, 4, 5, 6};
    const std::vector<SortKey> up = {{1, false}};
    const std::vector<SortKey> down = {{1, true}};
    EXPECT_EQ(SortedRows(table, up, rank, ','), (std::vector<int>{5, 3, 7, 1, 4, 2, 6}));
    EXPECT_EQ(SortedRows(table, down, rank, ','), (std::vector<int>{4, 1, 7, 3, 5, 2, 6}));
}

TEST(SortedRows, FurtherKeysBreakTiesAndRankBreaksTheRest)
{
    CatalogTable table = ColumnTable({"x", "y", "x", "x", "y"}, 1);
    for (const auto& [row, text] : std::vector<std::pair<int, std::string>>{{1, "2"}, {2, "1"}, {3, "1"}, {4, "2"}})
        table.SetCell(2, row, text);
    const std::vector<SortKey> keys = {{1, false}, {2, true}};
    // Rows 1 and 4 tie on both keys: the rank puts 4 first.
    EXPECT_EQ(SortedRows(table, keys, std::vector<int>{5, 0, 1, 2, 3}, ','), (std::vector<int>{4, 1, 3, 2, 5}));
}

// ---- Header clicks ----

TEST(RowSorting, PlainClicksSortUpThenDownThenRestore)
{
    CatalogTable table = ColumnTable({"c", "a", "", "b"});
    RowSorting sorting;
    sorting.Reset(4);

    table = Applied(table, sorting.Click(table, 1, false, ','));
    EXPECT_EQ(table.ColumnTexts(1), (std::vector<std::string>{"", "a", "b", "c", ""}));
    EXPECT_EQ(sorting.Keys(), (std::vector<SortKey>{{1, false}}));

    table = Applied(table, sorting.Click(table, 1, false, ','));
    EXPECT_EQ(table.ColumnTexts(1), (std::vector<std::string>{"", "c", "b", "a", ""}));
    EXPECT_EQ(sorting.Keys(), (std::vector<SortKey>{{1, true}}));

    table = Applied(table, sorting.Click(table, 1, false, ','));
    EXPECT_EQ(table.ColumnTexts(1), (std::vector<std::string>{"", "c", "a", "", "b"}));
    EXPECT_EQ(table.ColumnTexts(0), (std::vector<std::string>{"", "1", "2", "3", "4"}));
    EXPECT_TRUE(sorting.Keys().empty());
}

TEST(RowSorting, ShiftClicksAddReverseAndDropKeys)
{
    CatalogTable table = ColumnTable({"b", "a", "b", "a"}, 1);
    for (int row = 1; row <= 4; ++row)
        table.SetCell(2, row, std::to_string(row));
    RowSorting sorting;
    sorting.Reset(4);

    table = Applied(table, sorting.Click(table, 1, false, ','));
    table = Applied(table, sorting.Click(table, 2, true, ','));
    EXPECT_EQ(sorting.Keys(), (std::vector<SortKey>{{1, false}, {2, false}}));
    EXPECT_EQ(table.ColumnTexts(2), (std::vector<std::string>{"", "2", "4", "1", "3"}));

    table = Applied(table, sorting.Click(table, 2, true, ','));
    EXPECT_EQ(sorting.Keys(), (std::vector<SortKey>{{1, false}, {2, true}}));
    EXPECT_EQ(table.ColumnTexts(2), (std::vector<std::string>{"", "4", "2", "3", "1"}));

    table = Applied(table, sorting.Click(table, 2, true, ','));
    EXPECT_EQ(sorting.Keys(), (std::vector<SortKey>{{1, false}}));
    EXPECT_EQ(table.ColumnTexts(2), (std::vector<std::string>{"", "2", "4", "1", "3"}));

    // A plain click on another column replaces every key.
    table = Applied(table, sorting.Click(table, 2, false, ','));
    EXPECT_EQ(sorting.Keys(), (std::vector<SortKey>{{2, false}}));
}

TEST(RowSorting, RestoreSkipsRemovedRows)
{
    CatalogTable table = ColumnTable({"c", "a", "e", "d", "b"});
    RowSorting sorting;
    sorting.Reset(5);
    table = Applied(table, sorting.Click(table, 1, false, ','));
    ASSERT_EQ(table.ColumnTexts(1), (std::vector<std::string>{"", "a", "b", "c", "d", "e"}));

    // The rows showing "b" and "d" are deleted.
    CatalogTable smaller = ColumnTable({"a", "c", "e"});
    sorting.RowsRemoved(std::vector<int>{2, 4});
    smaller = Applied(smaller, sorting.Click(smaller, 1, false, ','));
    EXPECT_EQ(smaller.ColumnTexts(1), (std::vector<std::string>{"", "e", "c", "a"}));
    smaller = Applied(smaller, sorting.Click(smaller, 1, false, ','));
    EXPECT_EQ(smaller.ColumnTexts(1), (std::vector<std::string>{"", "c", "a", "e"}));
}

TEST(RowSorting, RefusesWhatCannotBeSorted)
{
    RowSorting sorting;
    const CatalogTable one = ColumnTable({"a"});
    EXPECT_TRUE(sorting.Click(one, 1, false, ',').empty());
    const CatalogTable two = ColumnTable({"b", "a"});
    EXPECT_TRUE(sorting.Click(two, 0, false, ',').empty());
    EXPECT_TRUE(sorting.Click(two, 2, false, ',').empty());
    EXPECT_TRUE(sorting.Keys().empty());
}

TEST(RowSorting, RemovedColumnsDropOrRenumberKeys)
{
    RowSorting sorting;
    CatalogTable table = ColumnTable({"b", "a"}, 3);
    sorting.Click(table, 1, false, ',');
    sorting.Click(table, 2, true, ',');
    sorting.Click(table, 4, true, ',');
    sorting.ColumnsRemoved(std::vector<int>{2, 3});
    EXPECT_EQ(sorting.Keys(), (std::vector<SortKey>{{1, false}, {2, false}}));
}

} // namespace
