#include "core/formats/csv/CsvReader.h"

#include "core/text/Texts.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace catalog = orvantis::catalog;
using Rows = std::vector<std::vector<std::string>>;

namespace {

// Data cells (c >= 1, r >= 1) of a table, row by row, each row cut at the column count.
Rows DataOf(const catalog::CatalogTable& table)
{
    Rows rows;
    for (int r = 1; r < table.RowCount(); ++r) {
        std::vector<std::string> row;
        for (int c = 1; c < table.ColCount(); ++c)
            row.emplace_back(table.Cell(c, r));
        rows.push_back(std::move(row));
    }
    return rows;
}

struct SeparatorCase
{
    std::string_view Name, Line1, Line2;
    char Expected;
};

const SeparatorCase SeparatorCases[] = {
    {"semicolon_by_odd_runs", "Artist;Album;Bitrate", "Alpha;Beta;192", ';'},
    {"tie_keeps_earlier_candidate", "a,b;c", "d;e,f", ','},
    {"one_line_decided_by_pass_three", "x|y|z", "", '|'},
    {"tab_separated", "a\tb\tc", "d\te\tf", '\t'},
    {"unequal_counts_fall_to_pass_three", "a;;b;c", "d;e;f", ';'},
    {"pass_two_counts_occurrences", "a--b", "c-d-e", '-'},
    {"pass_three_takes_most_frequent", "a#b#c", "d&e", '#'},
    {"nothing_keeps_default", "abc", "def", ','},
    {"run_reaching_the_end_counts", "a;b;;", "c;d;e", ';'},
};

class DetectSeparator : public testing::TestWithParam<SeparatorCase>
{};

TEST_P(DetectSeparator, ChoosesAsTheThreePassesDecide)
{
    EXPECT_EQ(catalog::DetectSeparator(GetParam().Line1, GetParam().Line2, ','), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, DetectSeparator, testing::ValuesIn(SeparatorCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(CsvHelpers, CountOddRunsClosingQuoteEndAndUnquote)
{
    EXPECT_EQ(catalog::CountOddRuns(';', "a;b;;c;;;"), 2);
    EXPECT_EQ(catalog::CountOddRuns(';', "a;;"), 1);
    EXPECT_EQ(catalog::CountOddRuns(';', ""), 0);
    EXPECT_EQ(catalog::ClosingQuoteEnd("ab\"\"c\""), 6u);
    EXPECT_EQ(catalog::ClosingQuoteEnd("a\"\"b\",x"), 5u);
    EXPECT_EQ(catalog::ClosingQuoteEnd("abc"), 0u);
    EXPECT_EQ(catalog::ClosingQuoteEnd("a\"\"b"), 0u);
    EXPECT_EQ(catalog::ClosingQuoteEnd("ab\"\""), 4u);
    EXPECT_EQ(catalog::Unquote("Live \"\"94\"\""), "Live \"94\"");
    EXPECT_EQ(catalog::Unquote("a\"b"), "ab");
    EXPECT_EQ(catalog::Unquote("plain"), "plain");
}

struct ParseCase
{
    std::string_view Name;
    std::string Bytes;
    Rows Expected;
};

const ParseCase ParseCases[] = {
    {"header_and_data_semicolon",
     "Artist;Album;Bitrate\r\nAlpha;Beta;192\r\n",
     {{"Artist", "Album", "Bitrate"}, {"Alpha", "Beta", "192"}}},
    {"quoted_fields_with_separator_and_doubled_quotes",
     "\"Smith, John\",\"Live \"\"94\"\"\",320\nx,y,z\n",
     {{"Smith, John", "Live \"94\"", "320"}, {"x", "y", "z"}}},
    {"empty_middle_field", "a,,b\nc,d,e", {{"a", "", "b"}, {"c", "d", "e"}}},
    {"trailing_separator_writes_no_cell", "a,b,\nc,d,e", {{"a", "b", ""}, {"c", "d", "e"}}},
    {"vertical_tab_becomes_line_break", "x,line1\x0Bline2\ny,z", {{"x", "line1\r\nline2"}, {"y", "z"}}},
    {"lone_cr_dropped_and_line_continues", "ab\rcd,e\r\nf,g", {{"abcd", "e"}, {"f", "g"}}},
    {"ctrl_z_ends_the_file",
     "a,b\nc,d\x1A"
     "e,f\n",
     {{"a", "b"}, {"c", "d"}}},
    {"empty_line_yields_empty_row", "a,b\n\nc,d\n", {{"a", "b"}, {"", ""}, {"c", "d"}}},
    {"unterminated_quote_gives_empty_field", "\"abc,def\nx,y", {{"", "def"}, {"x", "y"}}},
    {"text_after_closing_quote_is_discarded", "\"a,b\"xyz\nc,d", {{"a,b", ""}, {"c", "d"}}},
    {"last_field_quotes_trimmed", "a,\"b c\"\nd,\"e\"", {{"a", "b c"}, {"d", "e"}}},
    {"nul_bytes_kept_as_data", std::string("a\0b,c\nd,e", 9), {{std::string("a\0b", 3), "c"}, {"d", "e"}}},
    {"only_separators", ",,,\n,,,\n", {{"", "", ""}, {"", "", ""}}},
    {"only_quotes", "\"\"\"\"\n\"\"", {{"\""}, {""}}},
};

class ParseCsv : public testing::TestWithParam<ParseCase>
{};

TEST_P(ParseCsv, FillsCellsExactly)
{
    const catalog::CatalogTable table = catalog::ParseCsvCatalog(GetParam().Bytes);
    EXPECT_EQ(DataOf(table), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, ParseCsv, testing::ValuesIn(ParseCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(CsvReader, NumbersTheHeaderRowAndRowColumn)
{
    const auto table = catalog::ParseCsvCatalog("Artist;Album;Bitrate\nAlpha;Beta;192\n");
    EXPECT_EQ(table.ColCount(), 4);
    EXPECT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.RowTexts(0), (std::vector<std::string>{"", "1", "2", "3"}));
    EXPECT_EQ(table.Cell(0, 1), "1");
    EXPECT_EQ(table.Cell(0, 2), "2");
}

TEST(CsvReader, EmptyFileLeavesOnlyTheHeaderRow)
{
    const auto table = catalog::ParseCsvCatalog("");
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.ColCount(), 2);
    EXPECT_EQ(table.Cell(1, 0), "1");
}

TEST(CsvReader, OneLineFileCountsAsNoData)
{
    const auto table = catalog::ParseCsvCatalog("x|y|z");
    EXPECT_EQ(table.RowCount(), 2);
    EXPECT_EQ(table.ColCount(), 4);
}

TEST(CsvReader, ReadsFilesAndReportsMissingOnes)
{
    orvantis::testing::TempDir dir;
    orvantis::testing::WriteFileBytes(dir / "cat.csv", "Artist;Album\n\xCA\xE8\xED\xEE;Star\n");
    const auto table = catalog::ReadCsvCatalog(dir / "cat.csv");
    ASSERT_TRUE(table.has_value());
    EXPECT_EQ(table->Cell(1, 2), "\xCA\xE8\xED\xEE");

    const auto missing = catalog::ReadCsvCatalog(dir / "nope.csv");
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().Code, orvantis::ErrorCode::CannotOpen);
    EXPECT_EQ(missing.error().Detail, std::string(orvantis::texts::CannotOpenFile) + " " + (dir / "nope.csv").string());

    const auto folder = catalog::ReadCsvCatalog(dir.Path());
    EXPECT_FALSE(folder.has_value());
}

TEST(CsvReader, FileAndMemoryReadersAgreeAcrossBufferBoundaries)
{
    // Lines longer than the reader's buffer, CR LF split across refills, a 3 MB single field.
    std::string bytes;
    for (int i = 0; i < 3000; ++i)
        bytes += "artist" + std::to_string(i) + ";" + std::string(static_cast<std::size_t>(i % 700), 'q') + "\r\n";
    bytes += "huge;" + std::string(3'000'000, 'z') + "\r\nlast;line";
    orvantis::testing::TempDir dir;
    orvantis::testing::WriteFileBytes(dir / "big.csv", bytes);
    const auto fromFile = catalog::ReadCsvCatalog(dir / "big.csv");
    ASSERT_TRUE(fromFile.has_value());
    EXPECT_EQ(DataOf(*fromFile), DataOf(catalog::ParseCsvCatalog(bytes)));
    EXPECT_EQ(fromFile->RowCount(), 3003);
    EXPECT_EQ(fromFile->Cell(2, 3001).size(), 3'000'000u);
}

// The table follows the cells present: one wide line among many short ones must not make every
// row as wide (that once cost rows x widest line). Counted by the table's own accounting.
struct ShapeCase
{
    std::string_view Name;
    int ShortLines;
    int WideFields; // fields of the one wide line
    bool WideFirst;
    int Columns; // ColCount afterwards
};

constexpr ShapeCase ShapeCases[] = {
    {"tall_and_one_wide", 20000, 5000, false, 5001},
    {"wide_line_first", 20000, 5000, true, 5001},
    {"one_huge_line_of_commas", 0, 200000, false, 200001},
    {"many_empty_lines", 200000, 0, false, 2},
};

class CsvShape : public testing::TestWithParam<ShapeCase>
{};

TEST_P(CsvShape, TableStaysWithinFourTimesTheFile)
{
    const ShapeCase& shape = GetParam();
    std::string bytes;
    // WideFields fields: empty ones, then a last one that ends the line.
    const std::string wide = std::string(static_cast<std::size_t>(std::max(shape.WideFields - 1, 0)), ',') + "z\n";
    if (shape.WideFirst)
        bytes += wide;
    for (int i = 0; i < shape.ShortLines; ++i)
        bytes += shape.WideFields == 0 ? "\n" : "a,b\n";
    if (!shape.WideFirst && shape.WideFields > 0)
        bytes += wide;
    const catalog::CatalogTable table = catalog::ParseCsvCatalog(bytes);
    EXPECT_EQ(table.RowCount(), shape.ShortLines + (shape.WideFields > 0 ? 2 : 1));
    EXPECT_EQ(table.ColCount(), shape.Columns);
    EXPECT_LE(table.MemoryUsage(), 4 * bytes.size() + 64 * 1024);
    // The numbers of rows and columns still read as they always did.
    EXPECT_EQ(table.Cell(table.ColCount() - 1, 0), std::to_string(table.ColCount() - 1));
    EXPECT_EQ(table.Cell(0, table.RowCount() - 1), std::to_string(table.RowCount() - 1));
}

INSTANTIATE_TEST_SUITE_P(Table, CsvShape, testing::ValuesIn(ShapeCases),
                         [](const auto& row) { return std::string(row.param.Name); });

} // namespace
