// Loading catalogue files as a side does: every third-party workbook fixture (.xls and .xlsx)
// against the table a reference implementation derives from an independent reader's view of it
// (tests/data/catalog/reference/workbook_dump.py), the worked examples of sheet shapes, and the
// dispatch by extension.

#include "core/formats/CatalogFile.h"

#include "core/formats/xls/CompoundFile.h"
#include "core/text/Cp1251.h"
#include "core/text/Texts.h"
#include "support/TestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace catalog = orvantis::catalog;
namespace text = orvantis::text;
namespace texts = orvantis::texts;
namespace support = orvantis::testing;
using orvantis::ErrorCode;

std::filesystem::path Books()
{
    return support::DataDir() / "catalog/workbooks";
}

// ---- Every fixture sheet, .xls and .xlsx, in both regional settings ----

std::vector<support::GoldenDump> GoldenCases()
{
    std::vector<support::GoldenDump> cases = support::GoldenDumps(Books(), ".xls");
    for (support::GoldenDump& c : support::GoldenDumps(support::DataDir() / "catalog/xlsx", ".xlsx"))
        cases.push_back(std::move(c));
    return cases;
}

class WorkbookFixtures : public testing::TestWithParam<support::GoldenDump>
{};

TEST_P(WorkbookFixtures, LoadAsTheReferenceDerivesThem)
{
    const support::GoldenDump& c = GetParam();
    const auto formats = c.Locale == "ru" ? text::RussianFormats() : text::UsEnglishFormats();
    const auto loaded = catalog::LoadCatalogFile(c.Workbook, c.Sheet, formats);
    ASSERT_TRUE(loaded) << text::Cp1251ToUtf8(loaded.error().Detail);
    EXPECT_EQ(support::DumpTable(loaded->Table), support::ReadFileBytes(c.Expected));
}

INSTANTIATE_TEST_SUITE_P(Golden, WorkbookFixtures, testing::ValuesIn(GoldenCases()), [](const auto& row) {
    const std::string extension = row.param.Workbook.extension().string().substr(1);
    return row.param.Book + "_" + extension + "_" + std::to_string(row.param.Sheet) + "_" + row.param.Locale;
});

TEST(WorkbookFixtures, SheetNamesInWorkbookOrder)
{
    const auto loaded = catalog::LoadCatalogFile(Books() / "we_sheets.xls", 0, text::RussianFormats());
    ASSERT_TRUE(loaded);
    std::vector<std::string> names;
    for (const std::string& name : loaded->SheetNames)
        names.push_back(text::Cp1251ToUtf8(name));
    EXPECT_EQ(names, (std::vector<std::string>{"Catalogue", "Каталог", "Пустой", "A1", "C5", "Wide25", "BlankTail"}));
}

// The worked examples of sheet shapes, on the sheets made for them.
struct ShapeCase
{
    std::string_view Name;
    std::string_view Book;
    int Sheet;
    int Cols, Rows;
};

constexpr ShapeCase ShapeCases[] = {
    {"blank_formatted_tail_trimmed", "we_sheets", 6, 4, 101},
    {"blank_formatted_tail_trimmed_mulblank", "xlwt_sheets", 6, 4, 101},
    {"twenty_five_columns_capped_at_twenty", "we_sheets", 5, 21, 5},
    {"first_used_cell_c5_keeps_leading_empties", "we_sheets", 4, 6, 8},
    {"empty_sheet_one_data_row_and_column", "we_sheets", 2, 2, 2},
    {"single_value_in_a1", "we_sheets", 3, 2, 2},
};

class SheetShapes : public testing::TestWithParam<ShapeCase>
{};

TEST_P(SheetShapes, MatchTheWorkedExamples)
{
    const ShapeCase& c = GetParam();
    const auto loaded =
        catalog::LoadCatalogFile(Books() / (std::string(c.Book) + ".xls"), c.Sheet, text::RussianFormats());
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Table.ColCount(), c.Cols);
    EXPECT_EQ(loaded->Table.RowCount(), c.Rows);
}

INSTANTIATE_TEST_SUITE_P(Table, SheetShapes, testing::ValuesIn(ShapeCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(WorkbookFixtures, LeadingEmptyRowsAndColumnsOfC5)
{
    const auto loaded = catalog::LoadCatalogFile(Books() / "we_sheets.xls", 4, text::RussianFormats());
    ASSERT_TRUE(loaded);
    const catalog::CatalogTable& table = loaded->Table;
    for (int r = 1; r <= 4; ++r)
        EXPECT_TRUE(table.RowIsEmpty(r)) << r;
    EXPECT_EQ(table.Cell(1, 5), "");
    EXPECT_EQ(table.Cell(2, 5), "");
    EXPECT_NE(table.Cell(3, 5), "");
}

TEST(WorkbookFixtures, NotesOutsideColumnAAndRowOne)
{
    const auto loaded = catalog::LoadCatalogFile(Books() / "we_notes.xls", 0, text::RussianFormats());
    ASSERT_TRUE(loaded);
    const catalog::CatalogTable& table = loaded->Table;
    EXPECT_EQ(text::Cp1251ToUtf8(table.Comment(2, 2)), "Лучший альбом группы"); // the note on B2
    EXPECT_FALSE(table.HasComment(1, 5));                                       // A5
    EXPECT_FALSE(table.HasComment(3, 1));                                       // C1
    EXPECT_EQ(table.Comment(2, 7).size(), 10000u);                              // B7, text across CONTINUE records
}

// 65,000 rows: the shape and sample rows (the whole file is checked by the command-line test).
TEST(WorkbookFixtures, LargeCatalogue)
{
    const auto loaded = catalog::LoadCatalogFile(Books() / "xlwt_large_catalogue.xls", 0, text::UsEnglishFormats());
    ASSERT_TRUE(loaded);
    const catalog::CatalogTable& table = loaded->Table;
    EXPECT_EQ(table.RowCount(), 65001);
    EXPECT_EQ(table.ColCount(), 5);
    std::istringstream samples(support::ReadFileBytes(Books() / "expected/xlwt_large_catalogue.0.en.samples"));
    std::string line;
    int checked = 0;
    while (std::getline(samples, line)) {
        const int row = std::stoi(line.substr(0, line.find('\t')));
        std::string actual;
        for (int c = 0; c < table.ColCount(); ++c)
            actual += (c > 0 ? "\t" : "") + support::EscapedUtf8(table.Cell(c, row));
        EXPECT_EQ(actual, line);
        ++checked;
    }
    EXPECT_EQ(checked, 34);
}

// ---- Dispatch and failures ----

TEST(LoadCatalogFile, ExtensionDecidesTheReader)
{
    const support::TempDir dir;
    std::filesystem::copy_file(Books() / "we_sheets.xls", dir / "CATALOG.XLS");
    const auto upper = catalog::LoadCatalogFile(dir / "CATALOG.XLS", 1, text::RussianFormats());
    ASSERT_TRUE(upper);
    EXPECT_EQ(upper->SheetNames.size(), 7u);

    support::WriteFileBytes(dir / "My.Catalog.csv", "a;b\nc;d\n");
    const auto csv = catalog::LoadCatalogFile(dir / "My.Catalog.csv", 3, text::RussianFormats());
    ASSERT_TRUE(csv);
    EXPECT_EQ(csv->SheetNames, std::vector<std::string>{"My.Catalog"});
    EXPECT_EQ(csv->Table.Cell(2, 2), "d");

    support::WriteFileBytes(dir / "list.txt", "a;b\n");
    const auto other = catalog::LoadCatalogFile(dir / "list.txt", 0, text::RussianFormats());
    ASSERT_FALSE(other);
    EXPECT_EQ(other.error().Code, ErrorCode::Unsupported);
}

// A workbook renamed to the other workbook extension loads as what it is.
TEST(LoadCatalogFile, ContentDecidesBetweenTheWorkbookFormats)
{
    const support::TempDir dir;
    std::filesystem::copy_file(Books() / "we_sheets.xls", dir / "excel97.xlsx");
    std::filesystem::copy_file(support::DataDir() / "catalog/xlsx/libreoffice_sheets.xlsx", dir / "package.xls");
    const auto original = catalog::LoadCatalogFile(Books() / "we_sheets.xls", 1, text::RussianFormats());
    ASSERT_TRUE(original);
    for (const char* name : {"excel97.xlsx", "package.xls"}) {
        const auto renamed = catalog::LoadCatalogFile(dir / name, 1, text::RussianFormats());
        ASSERT_TRUE(renamed) << name << ": " << text::Cp1251ToUtf8(renamed.error().Detail);
        EXPECT_EQ(support::DumpTable(renamed->Table), support::DumpTable(original->Table)) << name;
        EXPECT_EQ(renamed->SheetNames, original->SheetNames) << name;
    }
    // A password-protected .xlsx is a compound file as well: still named as what it is.
    support::WriteFileBytes(dir / "locked.xlsx",
                            catalog::detail::MakeCompoundFile("EncryptedPackage", std::string(600, 'x')));
    const auto locked = catalog::LoadCatalogFile(dir / "locked.xlsx", 0, text::RussianFormats());
    ASSERT_FALSE(locked);
    EXPECT_EQ(locked.error().Code, ErrorCode::Encrypted);
    EXPECT_EQ(text::Cp1251ToUtf8(locked.error().Detail),
              "Ошибка при загрузке файла (XLSX READ)!\nКнига защищена паролем.");
}

struct FailureCase
{
    std::string_view Name;
    std::string_view FileName;
    std::string Bytes; // written unless the file is to be missing
    bool Missing;
    ErrorCode Code;
};

TEST(LoadCatalogFile, UnreadableWorkbooksGiveTheLoadMessage)
{
    const std::string sheets = support::ReadFileBytes(Books() / "we_sheets.xls");
    const FailureCase cases[] = {
        {"missing", "absent.xls", {}, true, ErrorCode::CannotOpen},
        {"text_named_xls", "notes.xls", "Artist;Album\n", false, ErrorCode::BadFormat},
        {"truncated", "cut.xls", sheets.substr(0, sheets.size() / 2), false, ErrorCode::BadFormat},
        {"excel_4_worksheet", "old.xls", std::string("\x09\x04\x06\x00\x00\x00\x10\x00", 8), false,
         ErrorCode::Unsupported},
    };
    const support::TempDir dir;
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const auto path = dir / std::string(c.FileName);
        if (!c.Missing)
            support::WriteFileBytes(path, c.Bytes);
        const auto loaded = catalog::LoadCatalogFile(path, 0, text::RussianFormats());
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().Code, c.Code);
        EXPECT_EQ(loaded.error().Detail, texts::XlsReadError);
    }
}

// Third-party workbooks with one structure broken (tests/data/catalog/damaged/README.md): each
// once loaded as a plausible table of blanks; now each is the load error.
TEST(LoadCatalogFile, DamagedWorkbooksGiveTheLoadMessage)
{
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(support::DataDir() / "catalog/damaged")) {
        if (entry.path().extension() != ".xls")
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        ++files;
        const auto loaded = catalog::LoadCatalogFile(entry.path(), 0, text::RussianFormats());
        ASSERT_FALSE(loaded);
        EXPECT_EQ(loaded.error().Code, ErrorCode::BadFormat);
        EXPECT_EQ(loaded.error().Detail, texts::XlsReadError);
    }
    EXPECT_EQ(files, 5);
}

TEST(LoadCatalogFile, MissingCsvKeepsItsOwnMessage)
{
    const support::TempDir dir;
    const auto loaded = catalog::LoadCatalogFile(dir / "absent.csv", 0, text::RussianFormats());
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().Detail.rfind(texts::CannotOpenFile, 0), 0u);
}

} // namespace
