#include "core/catalog/CatalogTable.h"

#include "support/reference/TableReference.h"

#include <gtest/gtest.h>
#include <random>
#include <string>

using orvantis::catalog::CatalogTable;
using orvantis::catalog::NoColour;

namespace {

TEST(CatalogTable, StartsInTheEmptyShape)
{
    const CatalogTable table;
    EXPECT_EQ(table.ColCount(), 2);
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Cell(1, 1), "");
}

TEST(CatalogTable, StoresShortLongAndHugeTextsExactly)
{
    CatalogTable table;
    table.SetRowCount(4);
    const std::string seven = "1234567";
    const std::string eight = "12345678";
    const std::string huge(100000, 'x');
    std::string binary("a\0b", 3);
    table.SetCell(0, 1, seven);
    table.SetCell(1, 1, eight);
    table.SetCell(1, 2, huge);
    table.SetCell(0, 3, binary);
    EXPECT_EQ(table.Cell(0, 1), seven);
    EXPECT_EQ(table.Cell(1, 1), eight);
    EXPECT_EQ(table.Cell(1, 2), huge);
    EXPECT_EQ(table.Cell(0, 3), binary);
    table.SetCell(1, 1, "");
    EXPECT_EQ(table.Cell(1, 1), "");
}

TEST(CatalogTable, GrowingKeepsCellsAndShrinkingDropsThem)
{
    CatalogTable table;
    table.SetColCount(4);
    table.SetRowCount(5);
    table.SetCell(3, 4, "corner text");
    table.SetComment(3, 4, "note");
    table.SetCellColour(3, 4, 0x00FFFF);
    table.SetCell(1, 1, "kept");
    table.SetColCount(6);
    table.SetRowCount(9);
    EXPECT_EQ(table.Cell(3, 4), "corner text");
    EXPECT_EQ(table.Cell(5, 8), "");
    table.SetColCount(3);
    table.SetRowCount(4);
    table.SetColCount(4);
    table.SetRowCount(5);
    EXPECT_EQ(table.Cell(3, 4), "");
    EXPECT_FALSE(table.HasComment(3, 4));
    EXPECT_EQ(table.CellColour(3, 4), NoColour);
    EXPECT_EQ(table.Cell(1, 1), "kept");
}

TEST(CatalogTable, OutOfRangeAccessIsHarmless)
{
    CatalogTable table;
    table.SetCell(5, 5, "ignored");
    table.SetComment(-1, 0, "ignored");
    EXPECT_EQ(table.Cell(5, 5), "");
    EXPECT_EQ(table.Cell(-1, 0), "");
    EXPECT_FALSE(table.HasComment(-1, 0));
}

TEST(CatalogTable, RowColourCoversDataCellsAndCellColourShowsOnTop)
{
    CatalogTable table;
    table.SetColCount(4);
    table.SetRowCount(3);
    table.SetCellColour(2, 1, 0x00FF00);
    table.SetRowColour(1, 0xFFFF00);
    EXPECT_EQ(table.CellColour(0, 1), NoColour); // the row-number column is fixed
    EXPECT_EQ(table.CellColour(2, 1), 0xFFFF00u);
    table.SetCellColour(2, 1, 0x00FF00);
    EXPECT_EQ(table.CellColour(2, 1), 0x00FF00u);
    EXPECT_EQ(table.CellColour(3, 1), 0xFFFF00u);
}

TEST(CatalogTable, RowsCopyAndCompareAsTextLists)
{
    CatalogTable table;
    table.SetColCount(3);
    table.SetRowCount(3);
    table.SetRowTexts(1, {"1", "Queen", "Innuendo", "ignored"});
    EXPECT_EQ(table.RowTexts(1), (std::vector<std::string>{"1", "Queen", "Innuendo"}));
    EXPECT_EQ(table.ColumnTexts(1), (std::vector<std::string>{"", "Queen", ""}));
    EXPECT_FALSE(table.RowIsEmpty(1));
    EXPECT_TRUE(table.RowIsEmpty(2));
}

TEST(CatalogTable, ClearingColumnsAndGrid)
{
    CatalogTable table;
    table.SetColCount(5);
    table.SetRowCount(3);
    for (int c = 0; c < 5; ++c)
        table.SetCell(c, 1, "cell" + std::to_string(c));
    table.SetComment(2, 1, "note");
    table.ClearColumns(2, 3);
    EXPECT_EQ(table.Cell(1, 1), "cell1");
    EXPECT_EQ(table.Cell(2, 1), "");
    EXPECT_EQ(table.Cell(3, 1), "");
    EXPECT_EQ(table.Cell(4, 1), "cell4");
    EXPECT_FALSE(table.HasComment(2, 1));
    orvantis::catalog::ClearGrid(table);
    EXPECT_EQ(table.ColCount(), 2);
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.Cell(1, 1), "");
}

TEST(CatalogTable, CopiesAreIndependent)
{
    CatalogTable table;
    table.SetCell(1, 1, "a long original text");
    CatalogTable copy = table;
    copy.SetCell(1, 1, "changed in the copy");
    table.SetCell(0, 1, "another long text here");
    EXPECT_EQ(table.Cell(1, 1), "a long original text");
    EXPECT_EQ(copy.Cell(1, 1), "changed in the copy");
    EXPECT_EQ(copy.Cell(0, 1), "");
}

// A numbered table whose cell (c, r) holds "c:r", with a comment and a colour on a few cells so
// that every edit can be checked to carry them along.
CatalogTable Numbered(int cols, int rows)
{
    CatalogTable table;
    table.SetColCount(cols);
    table.SetRowCount(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            table.SetCell(c, r, std::to_string(c) + ":" + std::to_string(r) + (c == 2 ? " a longer text" : ""));
    table.SetComment(2, 3, "note 2:3");
    table.SetCellColour(3, 2, 0x112233);
    table.SetComment(1, 4, "note 1:4");
    table.SetCellColour(1, 4, 0x445566);
    return table;
}

std::vector<std::string> ColumnOfRow(const CatalogTable& table, int col)
{
    return table.ColumnTexts(col);
}

struct RowRemovalCase
{
    std::string_view Name;
    std::vector<int> Rows; // as a set; {first, last} for the range form when Range is set
    bool Range;
    std::vector<std::string> Column0; // texts of column 0 afterwards
};

const RowRemovalCase RowRemovalCases[] = {
    {"middle_range", {2, 3}, true, {"0:0", "0:1", "0:4", "0:5"}},
    {"range_clipped_at_end", {4, 99}, true, {"0:0", "0:1", "0:2", "0:3"}},
    {"empty_range_changes_nothing", {3, 2}, true, {"0:0", "0:1", "0:2", "0:3", "0:4", "0:5"}},
    {"scattered_set_with_duplicates", {5, 1, 3, 1, -4, 77}, false, {"0:0", "0:2", "0:4"}},
    {"every_row", {0, 1, 2, 3, 4, 5}, false, {}},
};

class RemoveRows : public testing::TestWithParam<RowRemovalCase>
{};

TEST_P(RemoveRows, LaterRowsMoveUpWithTheirCommentsAndColours)
{
    const RowRemovalCase& c = GetParam();
    CatalogTable table = Numbered(4, 6);
    if (c.Range)
        table.RemoveRows(c.Rows[0], c.Rows[1]);
    else
        table.RemoveRows(c.Rows);
    EXPECT_EQ(table.RowCount(), static_cast<int>(c.Column0.size()));
    EXPECT_EQ(table.ColCount(), 4);
    EXPECT_EQ(ColumnOfRow(table, 0), c.Column0);
    // Each surviving row still holds its own texts and properties, wherever it now is.
    std::size_t comments = 0;
    for (int r = 0; r < table.RowCount(); ++r) {
        const std::string old = c.Column0[static_cast<std::size_t>(r)].substr(2);
        EXPECT_EQ(table.Cell(2, r), "2:" + old + " a longer text");
        EXPECT_EQ(table.Cell(3, r), "3:" + old);
        EXPECT_EQ(table.CellColour(3, r), old == "2" ? 0x112233u : NoColour);
        EXPECT_EQ(table.Comment(2, r), old == "3" ? "note 2:3" : "");
        EXPECT_EQ(table.Comment(1, r), old == "4" ? "note 1:4" : "");
        comments += (old == "3") + (old == "4");
    }
    EXPECT_EQ(table.CommentCount(), comments);
}

INSTANTIATE_TEST_SUITE_P(Table, RemoveRows, testing::ValuesIn(RowRemovalCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(CatalogTable, RemovingColumnsMovesLaterColumnsLeftWithTheirProperties)
{
    CatalogTable table = Numbered(6, 5);
    table.RemoveColumns(2, 2);
    EXPECT_EQ(table.ColCount(), 5);
    EXPECT_EQ(table.RowTexts(0), (std::vector<std::string>{"0:0", "1:0", "3:0", "4:0", "5:0"}));
    EXPECT_EQ(table.CommentCount(), 1u); // the comment of the removed column went with it
    EXPECT_EQ(table.Comment(1, 4), "note 1:4");
    EXPECT_EQ(table.CellColour(2, 2), 0x112233u); // old column 3
    EXPECT_EQ(table.CellColour(3, 2), NoColour);

    table.RemoveColumns({4, 0, 4, 9, -1});
    EXPECT_EQ(table.RowTexts(3), (std::vector<std::string>{"1:3", "3:3", "4:3"}));
    EXPECT_EQ(table.Comment(0, 4), "note 1:4");
    EXPECT_EQ(table.CellColour(0, 4), 0x445566u);
    EXPECT_EQ(table.CellColour(1, 2), 0x112233u);
    EXPECT_EQ(table.RowCount(), 5);

    table.SetColCount(4); // a column added after removals starts empty
    EXPECT_EQ(table.Cell(3, 1), "");
    table.RemoveColumns(0, 99);
    EXPECT_EQ(table.ColCount(), 0);
    EXPECT_EQ(table.CommentCount(), 0u);
    EXPECT_FALSE(table.HasColours());
}

TEST(CatalogTable, ReorderingRowsCarriesTextsCommentsAndColours)
{
    CatalogTable table = Numbered(4, 5);
    ASSERT_TRUE(table.ReorderRows({0, 4, 2, 3, 1}));
    EXPECT_EQ(table.ColumnTexts(0), (std::vector<std::string>{"0:0", "0:4", "0:2", "0:3", "0:1"}));
    EXPECT_EQ(table.Cell(2, 1), "2:4 a longer text");
    EXPECT_EQ(table.Comment(1, 1), "note 1:4");
    EXPECT_EQ(table.CellColour(1, 1), 0x445566u);
    EXPECT_EQ(table.CellColour(1, 4), NoColour);
    EXPECT_EQ(table.Comment(2, 3), "note 2:3");
    EXPECT_EQ(table.CellColour(3, 2), 0x112233u);

    // Anything but a permutation of every row is refused and leaves the table as it was.
    const std::vector<std::vector<int>> bad = {
        {0, 1, 2, 3}, {0, 1, 2, 3, 4, 5}, {0, 1, 1, 3, 4}, {0, 1, 2, 3, 5}, {-1, 1, 2, 3, 4}};
    for (const auto& order : bad) {
        EXPECT_FALSE(table.ReorderRows(order));
        EXPECT_EQ(table.ColumnTexts(0), (std::vector<std::string>{"0:0", "0:4", "0:2", "0:3", "0:1"}));
        EXPECT_EQ(table.Comment(1, 1), "note 1:4");
    }
}

// Random edit sequences (fixed seed) on the packed table and on a plain dense model must agree
// cell by cell after every step: long rows, page edges, shared copies, numbered headers.
TEST(CatalogTable, AgreesWithThePlainModelUnderRandomEdits)
{
    std::mt19937 random(20261212);
    for (int run = 0; run < 80; ++run) {
        std::string bytes(300, '\0');
        for (char& b : bytes)
            b = static_cast<char>(random() & 0xFF);
        const std::string difference = orvantis::reference::RunTableEdits(bytes);
        ASSERT_EQ(difference, "") << "run " << run;
    }
}

} // namespace
