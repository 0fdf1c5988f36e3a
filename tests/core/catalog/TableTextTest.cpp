#include "core/catalog/TableText.h"

#include "core/text/Cp1251.h"

#include <gtest/gtest.h>
#include <initializer_list>
#include <vector>

using namespace orvantis::catalog;
using namespace orvantis::text::literals;

namespace {

// Rows of texts, column 0 included; the first row is the header row.
CatalogTable TableOf(std::initializer_list<std::vector<std::string>> rows)
{
    CatalogTable table;
    table.SetRowCount(static_cast<int>(rows.size()));
    table.SetColCount(static_cast<int>(rows.begin()->size()));
    int r = 0;
    for (const auto& row : rows)
        table.SetRowTexts(r++, row);
    return table;
}

const CatalogTable Sample = TableOf({
    {"", "1", "2", "3"},
    {"1", "Кино"_w.data(), "", "a\r\nb"},
    {"2", "ABBA", "Gold", "say \"hi\"\nthere"},
    {"3", "ёлка"_w.data(), "Тесты"_w.data(), "x"},
});

// ---- Text of a block ----

struct BlockCase
{
    std::string_view Name;
    std::vector<int> Rows, Cols;
    BlockTextStyle Style;
    std::string Expected;
};

const BlockCase BlockCases[] = {
    {"one_cell_clipboard_ends_the_row", {2}, {1}, BlockTextStyle::Clipboard, "ABBA\r\n"},
    {"one_cell_joined_is_its_text", {2}, {1}, BlockTextStyle::Joined, "ABBA"},
    {"rows_end_with_cr_lf_cells_joined_by_tab",
     {1, 2},
     {1, 2},
     BlockTextStyle::Clipboard,
     std::string("Кино"_w) + "\t\r\nABBA\tGold\r\n"},
    {"joined_rows_have_no_final_line_break",
     {1, 2},
     {1, 2},
     BlockTextStyle::Joined,
     std::string("Кино"_w) + "\t\r\nABBA\tGold"},
    {"multi_line_cells_quoted_with_quotes_doubled",
     {1, 2},
     {3},
     BlockTextStyle::Clipboard,
     "\"a\r\nb\"\r\n\"say \"\"hi\"\"\nthere\"\r\n"},
    {"joined_keeps_line_breaks_and_quotes", {2}, {3}, BlockTextStyle::Joined, "say \"hi\"\nthere"},
    {"scattered_rows_and_columns_in_given_order",
     {3, 1},
     {3, 1},
     BlockTextStyle::Joined,
     std::string("x\t") + std::string("ёлка"_w) + "\r\na\r\nb\t" + std::string("Кино"_w)},
    {"nothing_selected", {}, {}, BlockTextStyle::Clipboard, ""},
};

class BlockTextTable : public ::testing::TestWithParam<BlockCase>
{};

TEST_P(BlockTextTable, GivesExactly)
{
    const BlockCase& c = GetParam();
    EXPECT_EQ(BlockText(Sample, c.Rows, c.Cols, c.Style), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, BlockTextTable, ::testing::ValuesIn(BlockCases),
                         [](const auto& row) { return std::string(row.param.Name); });

// ---- Find ----

struct FindCase
{
    std::string_view Name;
    std::string Needle;
    bool MatchCase, Forward, IncludeStart;
    CellPosition Start;
    std::optional<CellPosition> Expected;
};

const FindCase FindCases[] = {
    {"next_cell_in_the_row", "a", false, true, false, {1, 2}, CellPosition{3, 2}},
    {"goes_on_in_the_next_row", "x", false, true, false, {1, 2}, CellPosition{3, 3}},
    {"wraps_round_the_end", "кино"_w.data(), false, true, false, {2, 3}, CellPosition{1, 1}},
    {"backward_takes_the_previous", "a", false, false, false, {1, 3}, CellPosition{3, 2}},
    {"backward_wraps_round_the_start", "x", false, false, false, {1, 1}, CellPosition{3, 3}},
    {"case_folded_cyrillic_with_yo", "ЁЛК"_w.data(), false, true, false, {1, 1}, CellPosition{1, 3}},
    {"match_case_refuses_other_case", "ЁЛК"_w.data(), true, true, false, {1, 1}, std::nullopt},
    {"match_case_finds_same_case", "Gold", true, true, false, {1, 1}, CellPosition{2, 2}},
    {"start_cell_last_when_it_is_the_only_one", "Gold", false, true, false, {2, 2}, CellPosition{2, 2}},
    {"include_start_finds_the_start_first", "a", false, true, true, {3, 1}, CellPosition{3, 1}},
    {"start_outside_begins_at_the_first_cell", "a", false, true, false, {0, 0}, CellPosition{3, 1}},
    {"start_outside_backward_begins_at_the_last", "a", false, false, false, {9, 9}, CellPosition{3, 2}},
    {"header_and_row_numbers_are_not_searched", "3", false, true, false, {1, 1}, std::nullopt},
    {"missing_text", "zzz", false, true, false, {1, 1}, std::nullopt},
    {"empty_needle_finds_nothing", "", false, true, true, {1, 1}, std::nullopt},
};

class FindCellTable : public ::testing::TestWithParam<FindCase>
{};

TEST_P(FindCellTable, FindsExactly)
{
    const FindCase& c = GetParam();
    const FindRequest request{c.Needle, c.MatchCase, c.Forward, c.IncludeStart};
    EXPECT_EQ(FindCell(Sample, request, c.Start), c.Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FindCellTable, ::testing::ValuesIn(FindCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(FindCell, EmptyTableFindsNothing)
{
    EXPECT_EQ(FindCell(CatalogTable(), {"a", false, true, true}, {1, 1}), std::nullopt);
}

} // namespace
