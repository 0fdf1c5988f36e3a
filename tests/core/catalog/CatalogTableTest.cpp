#include "core/catalog/CatalogTable.h"

#include <gtest/gtest.h>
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

} // namespace
