#include "core/catalog/CellSum.h"

#include "core/text/Cp1251.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace orvantis;
using namespace orvantis::text::literals;
using catalog::CatalogTable;
using catalog::CellBlock;

namespace {

// One result column holding the given texts in rows 1...
CatalogTable Column(const std::vector<std::string>& cells)
{
    CatalogTable table;
    table.SetColCount(3);
    table.SetRowCount(static_cast<int>(cells.size()) + 1);
    for (std::size_t i = 0; i < cells.size(); ++i)
        table.SetCell(1, static_cast<int>(i) + 1, cells[i]);
    return table;
}

struct SumCase
{
    const char* Name;
    std::vector<std::string> Cells; // summed as one block
    int Mode;
    const char* Text;
    const char* Unit;
};

const SumCase SumCases[] = {
    {"plain_sum", {"700", "700", "136"}, 0, "1536", "1:1"},
    {"megabytes_to_gigabytes", {"700", "700", "136"}, 1, "1,50", "Gb"},
    {"megabytes_to_bytes", {"700", "700", "136"}, 2, "1610612736,00", "b"},
    {"bytes_to_gigabytes", {"1073741824", "0"}, 4, "1,00", "Gb"},
    {"bytes_to_megabytes", {"1572864"}, 3, "1,50", "Mb"},
    {"words_and_units_count_zero", {"700 Mb", "Abbey Road", "", "5"}, 0, "5", "1:1"},
    {"regional_decimal_comma_and_blanks", {" 1,25 ", "2,5"}, 0, "3,75", "1:1"},
    {"decimal_point_is_not_the_separator", {"1.5", "2"}, 0, "2", "1:1"},
    {"negative_values", {"-3", "1"}, 0, "-2", "1:1"},
    {"fifteen_significant_digits", {"0,1", "0,2"}, 0, "0,3", "1:1"},
    {"no_grouping_in_converted_values", {"1048576000"}, 1, "1024000,00", "Gb"},
    // 1/1024 = 0.0009765625: four decimals give 0.0010, two decimals 0,00.
    {"rounded_to_four_then_two_decimals", {"1"}, 1, "0,00", "Gb"},
    // 5/1024 = 0.0048828125 -> 0.0049 -> 0,00; 6/1024 = 0.005859375 -> 0.0059 -> 0,01.
    {"second_rounding_after_the_first", {"6"}, 1, "0,01", "Gb"},
    {"nothing_to_add", {"Queen"}, 2, "0,00", "b"},
};

class Sum : public ::testing::TestWithParam<SumCase>
{};

TEST_P(Sum, ShowsTheConvertedSumAndItsUnit)
{
    const SumCase& c = GetParam();
    const CatalogTable table = Column(c.Cells);
    const CellBlock block{1, 1, 1, static_cast<int>(c.Cells.size())};
    const catalog::ShownSum shown = catalog::SumSelectedCells(table, {block}, c.Mode, text::RussianFormats());
    EXPECT_EQ(shown.Text, c.Text);
    EXPECT_EQ(shown.Unit, c.Unit);
}

INSTANTIATE_TEST_SUITE_P(Table, Sum, ::testing::ValuesIn(SumCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(Sum, UsesTheRegionalSeparatorForPlainSums)
{
    const CatalogTable table = Column({"1.25", "2,5"});
    EXPECT_EQ(catalog::SumSelectedCells(table, {{1, 1, 1, 2}}, 0, text::UsEnglishFormats()).Text, "1.25");
}

TEST(Sum, CountsOverlappingBlocksOnceAndSkipsCellsOutsideTheTable)
{
    CatalogTable table = Column({"1", "10", "100"});
    table.SetCell(2, 1, "1000");
    // Column 1 rows 1-2, then a block over rows 2-3 of both columns and beyond the table's edge.
    const std::vector<CellBlock> blocks = {{1, 1, 1, 2}, {1, 5, 2, 9}};
    EXPECT_EQ(catalog::SumCells(table, blocks, ','), 111.0);
    EXPECT_EQ(catalog::SumCells(table, {{1, 2, 1, 1}}, ','), 1001.0);
}

TEST(Sum, UnknownModeShowsThePlainSum)
{
    const CatalogTable table = Column({"2"});
    const catalog::ShownSum shown = catalog::SumSelectedCells(table, {{1, 1, 1, 1}}, 7, text::RussianFormats());
    EXPECT_EQ(shown.Text, "2");
    EXPECT_EQ(shown.Unit, "1:1");
}

} // namespace
