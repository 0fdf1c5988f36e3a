// .xlsx workbooks (their fixtures against the reference are in CatalogFileTest.cpp): converted
// catalogues against their .xls originals, lost characters, 1904 dates, damaged and hostile files,
// and the result writer read back.

#include "core/formats/CatalogFile.h"
#include "core/formats/ResultWriters.h"
#include "core/formats/xls/WorkbookTable.h"
#include "core/formats/xlsx/XlsxReader.h"
#include "core/formats/xlsx/XlsxWriter.h"
#include "core/text/Cp1251.h"
#include "core/text/Texts.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

namespace catalog = orvantis::catalog;
namespace text = orvantis::text;
namespace texts = orvantis::texts;
namespace support = orvantis::testing;
using orvantis::ErrorCode;

// Folder of .xlsx fixtures under the test data directory.
std::filesystem::path Books()
{
    return support::DataDir() / "catalog/xlsx";
}

// The same catalogue saved by two other programs loads as the Excel 97 original does.
TEST(XlsxFixtures, ConvertedWorkbooksLoadAsTheirOriginal)
{
    // Each converted workbook is compared sheet by sheet, for sheets 0 to 6, with the .xls at the
    // same index. Both the dumped table and the list of sheet names must match.
    for (const char* book : {"libreoffice_sheets", "gnumeric_sheets"}) {
        for (int sheet = 0; sheet < 7; ++sheet) {
            const auto xlsx =
                catalog::LoadCatalogFile(Books() / (std::string(book) + ".xlsx"), sheet, text::RussianFormats());
            // The .xls is loaded again for each sheet because LoadCatalogFile returns one sheet's
            // table per call.
            const auto xls = catalog::LoadCatalogFile(support::DataDir() / "catalog/workbooks/we_sheets.xls", sheet,
                                                      text::RussianFormats());
            ASSERT_TRUE(xlsx);
            ASSERT_TRUE(xls);
            EXPECT_EQ(support::DumpTable(xlsx->Table), support::DumpTable(xls->Table)) << book << " " << sheet;
            EXPECT_EQ(xlsx->SheetNames, xls->SheetNames);
        }
    }
}

TEST(XlsxFixtures, CountsCellsThatLostCharacters)
{
    // "Motörhead" and "東京事変": ö is folded to o, the Japanese letters have no such form.
    const auto loaded = catalog::LoadCatalogFile(Books() / "openpyxl_values.xlsx", 0, text::RussianFormats());
    ASSERT_TRUE(loaded);
    // LostCells counts cells, not characters. The folded ö keeps its cell out of the count, and
    // only the cell with the four unmapped letters counts.
    EXPECT_EQ(loaded->LostCells, 1u);
    // Column 1, row 4: each of the four letters becomes one '?'.
    EXPECT_EQ(text::Cp1251ToUtf8(loaded->Table.Cell(1, 4)), "????");
    const auto clean = catalog::LoadCatalogFile(Books() / "openpyxl_values.xlsx", 1, text::RussianFormats());
    ASSERT_TRUE(clean);
    // Sheet 1 of the same fixture has nothing that cannot be represented, so the count is zero.
    EXPECT_EQ(clean->LostCells, 0u);
}

TEST(XlsxFixtures, DatesOfA1904WorkbookMoveToTheProgramsDayNumbers)
{
    const auto loaded = catalog::LoadCatalogFile(Books() / "openpyxl_1904.xlsx", 0, text::RussianFormats());
    ASSERT_TRUE(loaded);
    // Row 2 holds the three cases side by side: the date cell, a plain number and a time.
    EXPECT_EQ(loaded->Table.Cell(2, 1), "01.01.2000"); // a date cell
    EXPECT_EQ(loaded->Table.Cell(2, 2), "01.01.2000"); // the plain number 36526, not moved
    EXPECT_EQ(loaded->Table.Cell(2, 3), "18:00:00");   // a time alone is the same in both systems
}

// ---- Damaged and hostile files: a clear message or a sensible table ----

struct DamagedCase
{
    std::string_view Name;
    std::string_view File;
    bool Loads;                 // a table rather than an error
    ErrorCode Code;             // when it does not load
    std::string_view Reason;    // the start of the reason line (UTF-8)
    catalog::XlsxLimits Limits; // tightened to show the limits without huge fixtures
};

constexpr catalog::XlsxLimits Default{};
// The first three XlsxLimits members set to 1 MiB (1u << 20 = 1048576). The same
// inflates_large.xlsx fails under this and loads under Default, so the fixture stays small.
constexpr catalog::XlsxLimits OneMegabyte{1u << 20, 1u << 20, 1u << 20};

// Rows that load leave Code and Reason empty; only Loads and the table check matter for them.
const DamagedCase DamagedCases[] = {
    {"minimal", "minimal.xlsx", true, {}, {}, Default},
    {"truncated_archive", "truncated.xlsx", false, ErrorCode::BadFormat, "Файл не является книгой", Default},
    {"part_above_its_limit", "inflates_large.xlsx", false, ErrorCode::BadFormat, "Часть книги больше", OneMegabyte},
    {"part_that_lies_about_its_size", "lies_about_size.xlsx", false, ErrorCode::BadFormat, "Часть книги больше",
     OneMegabyte},
    {"large_part_within_the_default_limit", "inflates_large.xlsx", true, {}, {}, Default},
    {"billion_laughs", "billion_laughs.xlsx", false, ErrorCode::BadFormat, "Часть книги содержит объявление DTD",
     Default},
    {"external_entity", "external_entity.xlsx", false, ErrorCode::BadFormat, "Часть книги содержит объявление DTD",
     Default},
    {"claims_every_column", "million_columns.xlsx", true, {}, {}, Default},
    {"cell_beyond_the_sheet", "cell_beyond_sheet.xlsx", false, ErrorCode::BadFormat, "Ссылка на ячейку", Default},
    {"no_workbook_part", "no_workbook.xlsx", false, ErrorCode::BadFormat, "В книге нет части", Default},
    {"sheet_not_well_formed", "not_xml.xlsx", false, ErrorCode::BadFormat, "Часть книги не является", Default},
};

class DamagedXlsx : public testing::TestWithParam<DamagedCase>
{};

TEST_P(DamagedXlsx, EndsInAMessageOrASensibleTable)
{
    const DamagedCase& c = GetParam();
    const auto path = Books() / "damaged" / std::string(c.File);
    // Sheet 0, read with the program's column cap and the row's own limits.
    const auto data = catalog::ReadXlsxWorkbook(path, 0, catalog::WorkbookColumnCap, c.Limits);
    if (c.Loads) {
        ASSERT_TRUE(data) << text::Cp1251ToUtf8(data.error().Detail);
        const catalog::CatalogTable table = catalog::SheetToTable(*data, text::RussianFormats());
        // Every loading fixture has "shared" at A1. At most three columns shows that a file
        // claiming every column still gives a narrow table.
        EXPECT_EQ(table.Cell(1, 1), "shared");
        EXPECT_LE(table.ColCount(), 3);
        return;
    }
    ASSERT_FALSE(data);
    EXPECT_EQ(data.error().Code, c.Code);
    // The error carries the path exactly as passed in, so the message can name the file.
    EXPECT_EQ(data.error().Path, path.string());
    const std::string detail = text::Cp1251ToUtf8(data.error().Detail);
    // The header must start the detail, but Reason only has to appear somewhere in it, because
    // find is used rather than a prefix check.
    EXPECT_EQ(detail.rfind("Ошибка при загрузке файла (XLSX READ)!\n", 0), 0u) << detail;
    EXPECT_NE(detail.find(c.Reason), std::string::npos) << detail;
}

// The Name becomes the test's name suffix, so names use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DamagedXlsx, testing::ValuesIn(DamagedCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(DamagedXlsx, OddCellsReadSensibly)
{
    // Cells without references, a shared index past the table, an escaped carriage return, a
    // phonetic run, an ISO date, error and boolean values, a formula's text, a non-number value.
    const auto loaded = catalog::LoadCatalogFile(Books() / "damaged/odd_cells.xlsx", 0, text::RussianFormats());
    ASSERT_TRUE(loaded);
    // DumpTable gives a header line of column numbers and then row 1, with cells joined by tabs.
    // An empty cell shows as two tabs in a row.
    EXPECT_EQ(support::DumpTable(loaded->Table),
              "\t1\t2\t3\t4\t5\t6\t7\t8\n"
              "1\tshared\t\tin\\rline\t01.01.2000\tN/A\tFALSE\tformula text\tnot a number\n");
}

TEST(DamagedXlsx, NotAFileOrNoSheetIndex)
{
    const support::TempDir dir;
    // A missing file and a folder both give CannotOpen before any archive is looked at.
    const auto missing = catalog::ReadXlsxWorkbook(dir / "none.xlsx", 0);
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().Code, ErrorCode::CannotOpen);
    const auto folder = catalog::ReadXlsxWorkbook(dir.Path(), 0);
    ASSERT_FALSE(folder);
    EXPECT_EQ(folder.error().Code, ErrorCode::CannotOpen);
    // The fixture has fewer sheets than index 4 needs, which gives InvalidArgument rather than
    // BadFormat.
    const auto beyond = catalog::ReadXlsxWorkbook(Books() / "openpyxl_values.xlsx", 4);
    ASSERT_FALSE(beyond);
    EXPECT_EQ(beyond.error().Code, ErrorCode::InvalidArgument);
    // A password-protected workbook is a compound file, not a zip archive.
    const auto encrypted = catalog::ReadXlsxWorkbook(support::DataDir() / "catalog/workbooks/we_sheets.xls", 0);
    ASSERT_FALSE(encrypted);
    EXPECT_EQ(encrypted.error().Code, ErrorCode::Encrypted);
}

// ---- The result writer ----

catalog::CatalogTable SampleResult()
{
    // Row 0 and column 0 hold the headers. The texts are converted to the table's single-byte
    // encoding, since the table stores that form.
    catalog::CatalogTable table;
    const std::vector<std::vector<std::string>> rows = {
        {"", "1", "2", "3", "4"},
        {"1", "Кино", "Группа крови (1988)", "320", "4,5"},
        {"2", "ABBA", "", "-99999", "$1F"},
        {"3", "=SUM(A1)", "Ёлка «live» №5", "05", "Reason"},
    };
    // Sizes are set before SetCell, which takes column then row.
    table.SetRowCount(static_cast<int>(rows.size()));
    table.SetColCount(5);
    for (int r = 0; r < static_cast<int>(rows.size()); ++r)
        for (int c = 0; c < 5; ++c)
            table.SetCell(c, r, text::Utf8ToCp1251(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]));
    // Column 2 of row 2 is the empty cell, so this comment sits on a cell without text. Column 4
    // of row 3 holds "Reason", and the whole of row 2 gets red.
    table.SetComment(2, 2, text::Utf8ToCp1251("Лучший альбом"));
    table.SetComment(4, 3, "note on D3");
    table.SetRowColour(2, 0xFF0000);
    return table;
}

TEST(XlsxResult, ReadsBackAsTheXlsResultDoes)
{
    const support::TempDir dir;
    const catalog::CatalogTable table = SampleResult();
    // Both writers get the same table; the file extension alone picks the format of each file.
    ASSERT_TRUE(catalog::WriteResultWorkbook(table, dir / "r.xlsx", text::RussianFormats()));
    ASSERT_TRUE(catalog::WriteResultWorkbook(table, dir / "r.xls", text::RussianFormats()));
    const auto xlsx = catalog::LoadCatalogFile(dir / "r.xlsx", 0, text::RussianFormats());
    const auto xls = catalog::LoadCatalogFile(dir / "r.xls", 0, text::RussianFormats());
    ASSERT_TRUE(xlsx);
    ASSERT_TRUE(xls);
    // The two dumps must agree cell for cell, so both writers turn the same texts into numbers.
    EXPECT_EQ(support::DumpTable(xlsx->Table), support::DumpTable(xls->Table));
    EXPECT_EQ(xlsx->SheetNames, std::vector<std::string>{"Result"});
    // Numbers as numbers: "05" comes back as 5, "$1F" as 31, "-99999" stays text.
    EXPECT_EQ(xlsx->Table.Cell(3, 3), "5");
    EXPECT_EQ(xlsx->Table.Cell(4, 2), "31");
    EXPECT_EQ(xlsx->Table.Cell(3, 2), "-99999");
    // The comment on the empty cell comes back, so a note alone is enough to keep a cell.
    EXPECT_EQ(text::Cp1251ToUtf8(xlsx->Table.Comment(2, 2)), "Лучший альбом");
}

TEST(XlsxResult, IndependentReaderSeesValuesNotesFillsBordersAndWidths)
{
    // The check needs Python with both libraries; without them the test is skipped, not failed.
    if (std::system("/usr/bin/python3 -c 'import openpyxl, xlrd' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3-openpyxl or python3-xlrd is not installed";
    const support::TempDir dir;
    catalog::CatalogTable table = SampleResult();
    // Two cell fills, a two-line note and a two-line text are added to what SampleResult already
    // has.
    table.SetCellColour(1, 3, 0x00CC66);
    table.SetCellColour(3, 3, 0xFFEE88);
    table.SetComment(1, 1, text::Utf8ToCp1251("Заметка\r\nв две строки"));
    table.SetCell(2, 3, "line 1\r\nline 2");
    table.SetCell(4, 3, ""); // empty and without a colour: left out
    ASSERT_TRUE(catalog::WriteResultXlsx(table, dir / "result.xlsx", text::RussianFormats()));
    // The expected table for the script: one line per cell past the header row and column, giving
    // column, row, escaped text, colour as six hex digits or "-", and note or "-".
    std::ofstream tsv(dir / "table.tsv", std::ios::binary);
    for (int r = 1; r < table.RowCount(); ++r)
        for (int c = 1; c < table.ColCount(); ++c) {
            // Eight bytes hold six hex digits and the terminating zero.
            char colour[8] = "-";
            if (table.CellColour(c, r) != catalog::NoColour)
                std::snprintf(colour, sizeof colour, "%06X", table.CellColour(c, r));
            tsv << c << '\t' << r << '\t' << support::EscapedUtf8(table.Cell(c, r)) << '\t' << colour << '\t'
                << (table.HasComment(c, r) ? support::EscapedUtf8(table.Comment(c, r)) : "-") << '\n';
        }
    tsv.close();
    // Arguments are single-quoted for the shell; "ru" is the last argument to the script.
    const std::string command = "/usr/bin/python3 '" +
                                (support::DataDir() / "catalog/reference/check_result_xlsx.py").string() + "' '" +
                                (dir / "result.xlsx").string() + "' '" + (dir / "table.tsv").string() + "' ru";
    // The script exits with 0 only when the workbook matches every line of the table file.
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(XlsxResult, FailureLeavesTheOldFile)
{
    const support::TempDir dir;
    support::WriteFileBytes(dir / "r.xlsx", "old");
    catalog::CatalogTable tooWide;
    // Two columns more than the .xlsx result allows is refused before anything is written.
    tooWide.SetColCount(catalog::XlsxMaxResultColumns + 2);
    const auto wide = catalog::WriteResultXlsx(tooWide, dir / "r.xlsx", text::RussianFormats());
    ASSERT_FALSE(wide);
    EXPECT_EQ(wide.error().Detail, texts::ResultTooLargeForXlsx);

    catalog::CatalogTable longText;
    // A cell of 40000 bytes fails with a detail that starts with the too-long text, followed by
    // details of its own.
    longText.SetCell(1, 1, std::string(40000, 'x'));
    const auto tooLong = catalog::WriteResultXlsx(longText, dir / "r.xlsx", text::RussianFormats());
    ASSERT_FALSE(tooLong);
    EXPECT_EQ(tooLong.error().Detail.rfind(texts::XlsxCellTooLong, 0), 0u);

    // A target folder that does not exist gives CannotWrite.
    const auto noFolder = catalog::WriteResultXlsx(SampleResult(), dir / "none/r.xlsx", text::RussianFormats());
    ASSERT_FALSE(noFolder);
    EXPECT_EQ(noFolder.error().Code, ErrorCode::CannotWrite);
    // After all three failures the old three-byte file is untouched.
    EXPECT_EQ(support::ReadFileBytes(dir / "r.xlsx"), "old");
}

} // namespace
