// Saving the result: the .csv format, the .xls workbook (read back by our reader and by xlrd),
// the palette and widths, the choice of writer, the save-name rules, and writes that never
// destroy an earlier file.

#include "core/formats/ResultWriters.h"

#include "core/formats/SavePaths.h"
#include "core/formats/csv/CsvWriter.h"
#include "core/formats/xls/WorkbookReader.h"
#include "core/formats/xls/WorkbookWriter.h"
#include "core/formats/xlsx/XlsxReader.h"
#include "core/io/FileReplace.h"
#include "core/text/Cp1251.h"
#include "core/text/RegionalText.h"
#include "core/text/Texts.h"
#include "support/TestSupport.h"

#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using namespace orvantis::catalog;
namespace text = orvantis::text;
namespace texts = orvantis::texts;
namespace support = orvantis::testing;
using orvantis::ErrorCode;
using orvantis::testing::FilesIn;

// A result-shaped table: header row and row-number column around rows of data (UTF-8 given).
CatalogTable TableOf(const std::vector<std::vector<std::string>>& rows)
{
    // Builds the table the writers expect: row 0 holds the "TitleN" headers and column 0 the row
    // numbers. Neither appears in any written file, as the expected outputs below show. Cells are
    // addressed as column then row, and texts are converted from UTF-8 to CP1251 here, so tests
    // can write Cyrillic literals.
    CatalogTable table;
    // One extra row for the header row 0; data row r of the input lands at table row r + 1.
    table.SetRowCount(static_cast<int>(rows.size()) + 1);
    std::size_t columns = 0;
    for (const auto& row : rows)
        columns = std::max(columns, row.size());
    // The widest input row sets the column count, plus column 0 for numbers. Shorter rows leave
    // their trailing cells unset, which the writers must still emit as empty fields.
    table.SetColCount(static_cast<int>(columns) + 1);
    for (int c = 1; c <= static_cast<int>(columns); ++c)
        table.SetCell(c, 0, "Title" + std::to_string(c));
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Column 0 gets the 1-based row number, which the writers skip.
        table.SetCell(0, static_cast<int>(r) + 1, std::to_string(r + 1));
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            table.SetCell(static_cast<int>(c) + 1, static_cast<int>(r) + 1, text::Utf8ToCp1251(rows[r][c]));
    }
    return table;
}

// ---- .csv ----

TEST(WriteResultCsv, WorkedExampleWithSemicolon)
{
    const support::TempDir dir;
    // The first row has five fields and the second two. The second row is still written with five
    // fields, its three missing cells as "" each.
    const CatalogTable table = TableOf({{"Abba", "Gold; Greatest Hits", "-", "", "Live 12\" Mix"}, {"Кино", "x"}});
    ASSERT_TRUE(WriteResultCsv(table, dir / "r.csv", ';'));
    // Fields in turn: a plain text is bare; one holding the separator is quoted; "-" gets a
    // leading blank; empty becomes two quotes; an inner quote is doubled and the field enclosed.
    // Rows end in CR LF and Cyrillic stays in CP1251 bytes.
    EXPECT_EQ(support::ReadFileBytes(dir / "r.csv"), "Abba;\"Gold; Greatest Hits\"; -;\"\";\"Live 12\"\" Mix\"\r\n" +
                                                         text::Utf8ToCp1251("Кино") + ";x;\"\";\"\";\"\"\r\n");
}

// One field-encoding case: gtest name, input text, separator and the exact bytes expected for that
// lone field.
struct FieldCase
{
    std::string_view Name, Text;
    char Separator;
    std::string_view Written;
};

// Rules traced here: a field starting with =, +, - or @ gets one leading blank, but a blank
// already first or a sign inside is left alone. A field is enclosed when it holds the separator, a
// quote, CR or LF, or is empty. The blank comes before enclosing, as in formula_with_quotes.
constexpr FieldCase FieldCases[] = {
    {"equals_gets_a_blank", "=SUM(A1)", ';', " =SUM(A1)"},
    {"plus_gets_a_blank", "+7 495", ';', " +7 495"},
    {"lone_minus_gets_a_blank", "-", ';', " -"},
    {"negative_number_gets_a_blank", "-5", ';', " -5"},
    {"at_sign_gets_a_blank", "@cmd", ';', " @cmd"},
    {"blank_first_is_left_alone", " -x", ';', " -x"},
    {"sign_inside_is_left_alone", "a+b", ';', "a+b"},
    {"comma_separator_quotes", "Rock, Pop", ',', "\"Rock, Pop\""},
    {"semicolon_separator_leaves_comma_bare", "Rock, Pop", ';', "Rock, Pop"},
    {"empty_is_two_quotes", "", ';', "\"\""},
    {"quotes_doubled_and_enclosed", "He said \"hi\"", ';', "\"He said \"\"hi\"\"\""},
    {"formula_with_quotes", "=\"x\"", ';', "\" =\"\"x\"\"\""},
    {"line_break_is_enclosed", "Side A\r\nSide B", ';', "\"Side A\r\nSide B\""},
    {"lone_line_feed_is_enclosed", "a\nb", ';', "\"a\nb\""},
};

// Empty fixture; each case supplies everything through GetParam().
class CsvFields : public testing::TestWithParam<FieldCase>
{};

TEST_P(CsvFields, AreEncoded)
{
    const support::TempDir dir;
    // A one-cell table, so the file holds exactly one encoded field and its line end.
    ASSERT_TRUE(WriteResultCsv(TableOf({{std::string(GetParam().Text)}}), dir / "r.csv", GetParam().Separator));
    EXPECT_EQ(support::ReadFileBytes(dir / "r.csv"), std::string(GetParam().Written) + "\r\n");
}

// gtest only accepts alphanumerics and underscores in parameter names, which is why every Name is
// written in snake case.
INSTANTIATE_TEST_SUITE_P(Table, CsvFields, testing::ValuesIn(FieldCases),
                         [](const auto& row) { return std::string(row.param.Name); });

// Many short rows under one wide row: every row is written with every column, so the file is
// many times the table and is written in pieces; rows and fields come out whole across them.
TEST(WriteResultCsv, ShortRowsUnderAWideOneAreWrittenWhole)
{
    // 5,000 data rows by 300 columns. Only row 2,500 fills columns 3 to 300, so every other row
    // pads 298 empty fields.
    constexpr int rows = 5000;
    constexpr int columns = 300;
    CatalogTable table;
    table.SetRowCount(rows + 1);
    table.SetColCount(columns + 1);
    std::string expected;
    for (int r = 1; r <= rows; ++r) {
        // Every seventh artist holds the separator, so quoting is checked on many rows spread
        // through the file.
        const std::string artist = r % 7 == 0 ? "a;b" : "Artist " + std::to_string(r);
        table.SetCell(1, r, artist);
        table.SetCell(2, r, "Album");
        expected += (r % 7 == 0 ? "\"a;b\"" : artist) + ";Album";
        for (int c = 3; c <= columns; ++c) {
            // Row rows / 2 = 2,500 is the single wide row that forces every row to full width.
            if (r == rows / 2)
                table.SetCell(c, r, "w");
            // Each empty padding cell costs three bytes, ;"" so padding dominates the size.
            expected += r == rows / 2 ? ";w" : ";\"\"";
        }
        expected += "\r\n";
    }
    // About 4,999 × 298 × 3 ≈ 4.47 MB of padding alone, above 3 << 20 = 3,145,728 bytes.
    ASSERT_GT(expected.size(), 3u << 20) << "several pieces";
    // ResultCsvSizeAtLeast must be a true lower bound, never above the real size, yet tight enough
    // to exceed half of it.
    EXPECT_LE(ResultCsvSizeAtLeast(table), expected.size());
    EXPECT_GT(ResultCsvSizeAtLeast(table), expected.size() / 2);
    const support::TempDir dir;
    ASSERT_TRUE(WriteResultCsv(table, dir / "r.csv", ';'));
    // A comparison inside EXPECT_TRUE keeps a failure from printing two multi-megabyte strings.
    EXPECT_TRUE(support::ReadFileBytes(dir / "r.csv") == expected);
}

TEST(WriteResultCsv, SeparatorFollowsTheDecimalSeparator)
{
    // A comma decimal separator forces ';' between fields; a point decimal separator allows ','.
    EXPECT_EQ(CsvSeparatorFor(text::RussianFormats()), ';');
    EXPECT_EQ(CsvSeparatorFor(text::UsEnglishFormats()), ',');
}

// ---- The writer the format picks ----

struct FormatOfPathCase
{
    std::string_view Name, Path;
    ResultFormat Expected;
};

// The extension is compared without regard to case, only the file name's last extension counts,
// and anything other than .xls or .xlsx means text.
const FormatOfPathCase FormatOfPathCases[] = {
    {"xls", "/r/result.xls", ResultFormat::Xls},
    {"xlsx", "/r/result.xlsx", ResultFormat::Xlsx},
    {"upper_case_xls", "/r/RESULT.XLS", ResultFormat::Xls},
    {"mixed_case_xlsx", "/r/result.XlSx", ResultFormat::Xlsx},
    {"csv", "/r/result.csv", ResultFormat::Csv},
    {"other_extension_is_text", "/r/result.txt", ResultFormat::Csv},
    {"no_extension_is_text", "/r/result", ResultFormat::Csv},
    {"only_the_last_extension_counts", "/r/result.xlsx.csv", ResultFormat::Csv},
    {"workbook_named_folder_is_not_a_workbook", "/r.xls/result", ResultFormat::Csv},
};

class FormatOfPath : public testing::TestWithParam<FormatOfPathCase>
{};

TEST_P(FormatOfPath, FollowsTheLastExtension)
{
    EXPECT_EQ(ResultFormatOfPath(std::string(GetParam().Path)), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, FormatOfPath, testing::ValuesIn(FormatOfPathCases),
                         [](const auto& row) { return std::string(row.param.Name); });

// The format given, not the file name, decides what is written.
TEST(WriteResult, WritesTheFormatGivenWhateverTheName)
{
    // One data row; "1,5" shows how the separator choice decides quoting.
    const support::TempDir dir;
    const CatalogTable table = TableOf({{"Кино", "1,5"}});
    const std::string kino = text::Utf8ToCp1251("Кино");

    // Russian formats give ';', so "1,5" needs no quotes.
    ASSERT_TRUE(WriteResult(table, dir / "a.txt", ResultFormat::Csv, text::RussianFormats()));
    EXPECT_EQ(support::ReadFileBytes(dir / "a.txt"), kino + ";1,5\r\n");
    // US formats give ',', so "1,5" holds the separator and is enclosed.
    ASSERT_TRUE(WriteResult(table, dir / "b.txt", ResultFormat::Csv, text::UsEnglishFormats()));
    EXPECT_EQ(support::ReadFileBytes(dir / "b.txt"), kino + ",\"1,5\"\r\n");
    // An explicit separator argument overrides the one derived from the formats.
    ASSERT_TRUE(WriteResult(table, dir / "c.txt", ResultFormat::Csv, text::RussianFormats(), '\t'));
    EXPECT_EQ(support::ReadFileBytes(dir / "c.txt"), kino + "\t1,5\r\n");

    // The .xls format ignores both the separator argument and the ".csv" name. The first eight
    // bytes are the compound-file signature of a binary workbook.
    ASSERT_TRUE(WriteResult(table, dir / "d.csv", ResultFormat::Xls, text::RussianFormats(), '\t'));
    EXPECT_EQ(support::ReadFileBytes(dir / "d.csv").substr(0, 8), "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
    const auto xls = ReadWorkbook(dir / "d.csv", 0);
    ASSERT_TRUE(xls);
    ASSERT_FALSE(xls->Sheet.Cells.empty());
    // The first cell read is the first data cell, so workbooks drop the header row and number
    // column as well.
    EXPECT_EQ(xls->TextOf(xls->Sheet.Cells.front()), kino);

    ASSERT_TRUE(WriteResult(table, dir / "e.xls", ResultFormat::Xlsx, text::RussianFormats()));
    // "PK\x03\x04" opens a ZIP entry, the container of .xlsx.
    EXPECT_EQ(support::ReadFileBytes(dir / "e.xls").substr(0, 4), "PK\x03\x04");
    const auto xlsx = ReadXlsxWorkbook(dir / "e.xls", 0);
    ASSERT_TRUE(xlsx);
    ASSERT_FALSE(xlsx->Sheet.Cells.empty());
    EXPECT_EQ(xlsx->TextOf(xlsx->Sheet.Cells.front()), kino);
}

TEST(WriteResult, WorkbookByTheExtension)
{
    const support::TempDir dir;
    const CatalogTable table = TableOf({{"a"}});
    // WriteResultWorkbook chooses .xlsx by the extension regardless of case; any other name, even
    // r.csv, gets a binary .xls.
    ASSERT_TRUE(WriteResultWorkbook(table, dir / "r.XLSX", text::RussianFormats()));
    EXPECT_EQ(support::ReadFileBytes(dir / "r.XLSX").substr(0, 4), "PK\x03\x04");
    ASSERT_TRUE(WriteResultWorkbook(table, dir / "r.csv", text::RussianFormats()));
    EXPECT_EQ(support::ReadFileBytes(dir / "r.csv").substr(0, 4), "\xD0\xCF\x11\xE0");
}

// ---- Writes that keep what was there ----

TEST(ResultFiles, ReplaceAnEarlierFileAndLeaveNoTemporaryFile)
{
    const support::TempDir dir;
    // The earlier content is longer than the new, so leftover bytes would show if the file were
    // only overwritten in place.
    support::WriteFileBytes(dir / "r.csv", "old content that is longer than the new one");
    ASSERT_TRUE(WriteResultCsv(TableOf({{"a"}}), dir / "r.csv", ';'));
    EXPECT_EQ(support::ReadFileBytes(dir / "r.csv"), "a\r\n");
    ASSERT_TRUE(WriteResultXls(TableOf({{"a"}}), dir / "r.xls", text::RussianFormats()));
    // Only the two targets remain, so no temporary file survives a successful write.
    EXPECT_EQ(FilesIn(dir.Path()), (std::vector<std::string>{"r.csv", "r.xls"}));
}

TEST(ResultFiles, MissingFolderCannotBeWritten)
{
    const support::TempDir dir;
    // Three missing folder levels: the writer does not create folders.
    const auto path = dir / "no/such/folder/r.csv";
    const auto written = WriteResultCsv(TableOf({{"a"}}), path, ';');
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().Code, ErrorCode::CannotWrite);
    // The detail is the CannotWriteFile text, one space and the full target path.
    EXPECT_EQ(written.error().Detail, std::string(texts::CannotWriteFile) + " " + path.string());
    // Nothing is created in the existing parent either.
    EXPECT_TRUE(FilesIn(dir.Path()).empty());
}

TEST(ResultFiles, FolderInTheWayCannotBeWritten)
{
    const support::TempDir dir;
    // A folder occupying the target name must cause a failure and must itself be left in place.
    std::filesystem::create_directory(dir / "r.xls");
    const auto written = WriteResultXls(TableOf({{"a"}}), dir / "r.xls", text::RussianFormats());
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().Code, ErrorCode::CannotWrite);
    EXPECT_TRUE(std::filesystem::is_directory(dir / "r.xls"));
}

TEST(ResultFiles, ReadOnlyTargetIsLockedAndKept)
{
    // The superuser is not bound by the 0444 mode, so the refusal could not be observed.
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser may replace read-only files";
    const support::TempDir dir;
    support::WriteFileBytes(dir / "r.csv", "earlier result");
    ::chmod((dir / "r.csv").c_str(), 0444);
    const auto written = WriteResultCsv(TableOf({{"a"}}), dir / "r.csv", ';');
    ASSERT_FALSE(written);
    // A read-only target reports FileLocked rather than CannotWrite, and its detail carries no
    // path.
    EXPECT_EQ(written.error().Code, ErrorCode::FileLocked);
    EXPECT_EQ(written.error().Detail, texts::TargetFileLocked);
    EXPECT_EQ(support::ReadFileBytes(dir / "r.csv"), "earlier result");
    // Neither the earlier content nor a temporary file changes after the refusal.
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"r.csv"});
}

// A wide row over millions of short ones can make a result of terabytes: one known to need more
// room than the disk has is refused before any of it is written, not after the disk has filled.
TEST(ResultFiles, ContentLargerThanTheRoomLeftIsRefusedBeforeWriting)
{
    const support::TempDir dir;
    support::WriteFileBytes(dir / "r.csv", "earlier result");
    bool asked = false;
    // ReplaceFileContents takes the target, a callback that writes through a sink, and the least
    // number of bytes the content will need.
    const auto written = orvantis::io::ReplaceFileContents(
        dir / "r.csv",
        [&asked](const orvantis::io::ContentSink& sink) {
            asked = true;
            // Would write one byte, but the callback must never run at all.
            return sink("x");
        },
        std::uintmax_t{1} << 60);
    ASSERT_FALSE(written);
    EXPECT_FALSE(asked);
    EXPECT_EQ(written.error().Detail, std::string(texts::CannotWriteFile) + " " + (dir / "r.csv").string());
    EXPECT_EQ(support::ReadFileBytes(dir / "r.csv"), "earlier result");
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"r.csv"});
    // The lower bound the result writer passes: three bytes an empty cell (with its separator),
    // two a cell up to the row's last text, and CR LF less one separator.
    CatalogTable wide;
    // Header row plus two data rows; only row 1 has a text, at column 2.
    wide.SetRowCount(3);
    // 2^27 = 134,217,728 data columns plus the number column; the bound is computed without
    // writing anything.
    wide.SetColCount((1 << 27) + 1);
    wide.SetCell(2, 1, "Album");
    // Row 2 is all empty: 3 × 2^27 + 1. In row 1 the two cells up to "Album" count 2 each instead
    // of 3, taking 2 off. The total is 6 × 2^27 = 805,306,368 bytes.
    EXPECT_EQ(ResultCsvSizeAtLeast(wide), 2 * (3 * (std::uintmax_t{1} << 27) + 1) - 2);
}

// Ended by a signal halfway through a write (Ctrl+C, a session logging out): the temporary file
// goes with the process, the earlier file stays.
TEST(ResultFiles, ASignalDuringAWriteRemovesTheTemporaryFile)
{
    // Each of the three termination signals is tried in a fresh folder and a fresh child process.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const support::TempDir dir;
        support::WriteFileBytes(dir / "r.csv", "earlier result");
        // The write runs in a forked child so the signal can end that process while the test keeps
        // running.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Installs the handlers before the write starts, so the temporary file created by
            // ReplaceFileContents is known to them.
            orvantis::io::RemoveTemporaryFilesOnSignals();
            (void)orvantis::io::ReplaceFileContents(dir / "r.csv", [signal](const orvantis::io::ContentSink& sink) {
                (void)sink("half of the new result");
                ::raise(signal);
                // Never runs: raise above ends the child while the first half sits only in the
                // temporary file.
                return sink(" and the rest");
            });
            ::_exit(0); // not reached: the signal ends the process
        }
        int status = 0;
        // The parent waits for the child before looking at the folder, so the handler has finished
        // its removal.
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The child must die by the very same signal, so the handler removes the file without
        // swallowing the termination.
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "signal " << signal;
        EXPECT_EQ(support::ReadFileBytes(dir / "r.csv"), "earlier result");
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"r.csv"}) << "signal " << signal;
    }
}

// A library that writes by name (the .xlsx one) gets the temporary file beside the target, and a
// signal removes it like any other.
TEST(ResultFiles, AFileWrittenByNameIsTheTemporaryFileBesideTheTarget)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const support::TempDir dir;
        support::WriteFileBytes(dir / "r.xlsx", "earlier result");
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            orvantis::io::RemoveTemporaryFilesOnSignals();
            (void)orvantis::io::ReplaceFileContents(dir / "r.xlsx", [&](const std::filesystem::path& temporary) {
                // Exit status 3 marks a temporary file outside the target's folder. The child then
                // ends without a signal and the check below fails with the status shown.
                if (temporary.parent_path() != dir.Path())
                    ::_exit(3);
                // The unnamed stream is destroyed at the end of this statement, so the bytes are
                // in the file before the signal arrives.
                std::ofstream(temporary, std::ios::binary) << "half of the new result";
                ::raise(signal);
                return true;
            });
            ::_exit(0); // not reached: the signal ends the process
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << "signal " << signal << " status " << status;
        EXPECT_EQ(support::ReadFileBytes(dir / "r.xlsx"), "earlier result");
        EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"r.xlsx"}) << "signal " << signal;
    }
    const support::TempDir dir;
    // With no earlier file the callback's temporary file simply becomes the target.
    ASSERT_TRUE(orvantis::io::ReplaceFileContents(dir / "r.xlsx", [](const std::filesystem::path& temporary) {
        std::ofstream(temporary, std::ios::binary) << "new result";
        return true;
    }));
    EXPECT_EQ(support::ReadFileBytes(dir / "r.xlsx"), "new result");
    // A callback returning false fails the replacement: the target keeps "new result" and the
    // temporary file is removed.
    EXPECT_FALSE(orvantis::io::ReplaceFileContents(dir / "r.xlsx", [](const std::filesystem::path&) { return false; }));
    EXPECT_EQ(support::ReadFileBytes(dir / "r.xlsx"), "new result");
    EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{"r.xlsx"});
}

// Every format writes only in the target's folder: a temporary folder that is unset, missing or
// not a folder changes nothing.
TEST(ResultFiles, NoFormatNeedsTheTemporaryFolder)
{
    // TMPDIR is saved so the loop's changes can be undone at the end.
    const char* const saved = std::getenv("TMPDIR");
    const std::string before = saved != nullptr ? saved : "";
    const support::TempDir dir;
    support::WriteFileBytes(dir / "file", "not a folder");
    const CatalogTable table = TableOf({{"Кино", "320", "4,5"}, {"ABBA", "", "Reason"}});
    int folders = 0;
    // Three unusable settings: empty, a path that does not exist, and a regular file.
    for (const std::string& tmpdir : {std::string(), (dir / "missing").string(), (dir / "file").string()}) {
        ::setenv("TMPDIR", tmpdir.c_str(), 1);
        for (const char* name : {"r.xls", "r.xlsx", "r.csv"}) {
            // Each format and setting writes into its own new numbered folder, 1 to 9, so the
            // folder listing can show only that one target.
            const std::filesystem::path target = dir / std::to_string(++folders);
            std::filesystem::create_directory(target);
            const auto written =
                WriteResult(table, target / name, ResultFormatOfPath(target / name), text::RussianFormats());
            EXPECT_TRUE(written) << name << " TMPDIR=" << tmpdir << ": "
                                 << (written ? "" : text::Cp1251ToUtf8(written.error().Detail));
            // Only the target may exist afterwards; no file lands anywhere else in the folder.
            EXPECT_EQ(FilesIn(target), std::vector<std::string>{name}) << name;
        }
    }
    // Every check above is an EXPECT, so this restore is always reached.
    if (saved != nullptr)
        ::setenv("TMPDIR", before.c_str(), 1);
    else
        ::unsetenv("TMPDIR");
}

TEST(ResultFiles, TooLargeForAWorkbookKeepsTheEarlierFile)
{
    const support::TempDir dir;
    support::WriteFileBytes(dir / "r.xls", "earlier result");
    CatalogTable table;
    // Counting header row 0, this leaves WorkbookMaxRows + 1 data rows, one more than a sheet
    // holds.
    table.SetRowCount(WorkbookMaxRows + 2);
    const auto written = WriteResultXls(table, dir / "r.xls", text::RussianFormats());
    ASSERT_FALSE(written);
    // The refusal happens before anything is written, so the earlier file stays as it was.
    EXPECT_EQ(written.error().Detail, texts::ResultTooLargeForXls);
    EXPECT_EQ(support::ReadFileBytes(dir / "r.xls"), "earlier result");
}

// ---- Both workbook formats ----

struct WorkbookFormat
{
    // A workbook extension and the start of its too-long-cell message.
    const char* Extension;
    std::string_view CellTooLong;
};

const WorkbookFormat WorkbookFormats[] = {{".xls", texts::XlsCellTooLong}, {".xlsx", texts::XlsxCellTooLong}};

// Picks the reader by the exact lower-case ".xlsx"; every other extension goes to the .xls reader.
orvantis::Result<WorkbookData> ReadBack(const std::filesystem::path& path)
{
    return path.extension() == ".xlsx" ? ReadXlsxWorkbook(path, 0) : ReadWorkbook(path, 0);
}

// Texts a format has escapes for, control characters, every byte and the longest cell read back
// byte for byte.
TEST(WorkbookResults, EveryTextReadsBackAsWritten)
{
    std::string everyByte;
    // Bytes 1 to 255 in one text; byte 0 is covered by "Hot\0Rats", built with an explicit length
    // of 8.
    for (int b = 1; b < 256; ++b)
        everyByte.push_back(static_cast<char>(b));
    // Texts written as _x followed by hex digits look like escapes, complete, partial or in either
    // case. They must come back literally, not decoded.
    const std::vector<std::string> texts = {
        std::string("Hot\0Rats", 8),
        "Song _x0041_ Name",
        "_x005F_",
        "_x00e9_ and _X0041_ and _x12_ and _x",
        "trailing _x0041",
        "line 1\r\nline 2\ttab",
        everyByte,
        text::Utf8ToCp1251(std::string(WorkbookMaxCellChars / 2, 'x') + "Ж" +
                           std::string(WorkbookMaxCellChars / 2 - 1, 'y') + "Ё"),
    };
    for (const WorkbookFormat& format : WorkbookFormats) {
        const support::TempDir dir;
        CatalogTable table;
        table.SetRowCount(static_cast<int>(texts.size()) + 1);
        // A single data column, column 1, beside the number column.
        table.SetColCount(2);
        for (std::size_t r = 0; r < texts.size(); ++r)
            table.SetCell(1, static_cast<int>(r) + 1, texts[r]);
        const auto path = dir / (std::string("r") + format.Extension);
        ASSERT_TRUE(WriteResult(table, path, ResultFormatOfPath(path), text::RussianFormats()));
        const auto read = ReadBack(path);
        ASSERT_TRUE(read) << format.Extension << ": " << text::Cp1251ToUtf8(read.error().Detail);
        std::vector<std::string> back;
        // Cells come back in reading order, one per row here, so index i matches texts[i].
        for (const WorkbookCell& cell : read->Sheet.Cells)
            back.emplace_back(read->TextOf(cell));
        ASSERT_EQ(back.size(), texts.size()) << format.Extension;
        for (std::size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(back[i], texts[i]) << format.Extension << " row " << i + 1;
    }
}

// A text longer than a cell holds is refused by both formats, naming the cell; the earlier file
// stays. Lengths past 65,535 used to wrap round in the .xls.
TEST(WorkbookResults, TextLongerThanACellIsRefusedNamingTheCell)
{
    for (const WorkbookFormat& format : WorkbookFormats) {
        for (const std::size_t length :
             {WorkbookMaxCellChars + 1, std::size_t{65535}, std::size_t{65536}, std::size_t{70000}}) {
            const support::TempDir dir;
            const auto path = dir / (std::string("r") + format.Extension);
            support::WriteFileBytes(path, "earlier result");
            CatalogTable table = TableOf({{"short", "text"}});
            // Replaces "text" at column 2, row 1 with the overlong string.
            table.SetCell(2, 1, std::string(length, 'x'));
            const auto written = WriteResult(table, path, ResultFormatOfPath(path), text::RussianFormats());
            ASSERT_FALSE(written) << format.Extension << " " << length;
            EXPECT_EQ(written.error().Code, ErrorCode::CannotWrite);
            // The cell is named column first, then row, in table coordinates: " 2, 1".
            EXPECT_EQ(written.error().Detail, std::string(format.CellTooLong) + " 2, 1");
            EXPECT_EQ(support::ReadFileBytes(path), "earlier result");
            // Only the earlier file remains; no temporary file is left behind.
            EXPECT_EQ(FilesIn(dir.Path()), std::vector<std::string>{path.filename().string()});
        }
    }
}

// ---- .xls ----

struct PaletteCase
{
    std::string_view Name;
    Colour Value;
    int Index;
};

// NoColour maps to the white entry, 9. When two entries are equally near, the lower index wins:
// aqua gives 15, and 0x000040, equally far from black and navy, gives black at 8. 0xC0DCC0 differs
// from silver only by 0x1C in green, so it gives 22.
constexpr PaletteCase PaletteCases[] = {
    {"no_colour_is_white", NoColour, 9},
    {"white", 0xFFFFFF, 9},
    {"aqua_lowest_of_two_equal_entries", 0x00FFFF, 15},
    {"lime", 0x00FF00, 11},
    {"silver", 0xC0C0C0, 22},
    {"yellow", 0xFFFF00, 13},
    {"money_green_nearest_is_silver", 0xC0DCC0, 22},
    {"near_red", 0xFA0A0A, 10},
    {"tie_between_black_and_navy", 0x000040, 8},
};

class Palette : public testing::TestWithParam<PaletteCase>
{};

TEST_P(Palette, NearestEntry)
{
    EXPECT_EQ(NearestPaletteIndex(GetParam().Value), GetParam().Index);
}

INSTANTIATE_TEST_SUITE_P(Table, Palette, testing::ValuesIn(PaletteCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(WorkbookWriter, ColumnWidthsGrowWithTheTextAndStopAt255Characters)
{
    // Widths follow glyph size: narrow i below digits, digits below wide W.
    EXPECT_LT(ColumnWidthFor("iiii"), ColumnWidthFor("0000"));
    EXPECT_LT(ColumnWidthFor("0000"), ColumnWidthFor("WWWW"));
    // Widths are in 1/256 of a character, so ten digits give between 2,560 and 3,071.
    EXPECT_GE(ColumnWidthFor("0000000000"), 10 * 256);
    EXPECT_LT(ColumnWidthFor("0000000000"), 12 * 256);
    // 1,000 W's are capped at 255 × 256 = 65,280.
    EXPECT_EQ(ColumnWidthFor(std::string(1000, 'W')), 255 * 256);
}

// What our own reader sees in a written workbook: cell kinds, values, texts and notes.
TEST(WriteResultXls, RoundTripThroughTheReader)
{
    const support::TempDir dir;
    // Under Russian formats "320", "4,5", "05", "$1F" and "2147483648" become numbers; "-99999",
    // "4.5", "VBR" and "=SUM(A1)" stay text.
    CatalogTable table = TableOf({{"Pink Floyd", "320", "4,5"},
                                  {"Кино", "05", "-99999"},
                                  {"$1F", "", "4.5"},
                                  {"2147483648", "VBR", "=SUM(A1)"}});
    // Comments are addressed like cells, column then row.
    table.SetComment(2, 1, text::Utf8ToCp1251("Найден в обоих каталогах"));
    table.SetComment(1, 3, std::string(9000, 'n'));
    ASSERT_TRUE(WriteResultXls(table, dir / "r.xls", text::RussianFormats()));

    const auto read = ReadWorkbook(dir / "r.xls", 0);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->SheetNames, std::vector<std::string>{"Result"});
    // Zero-based last row and column: four data rows and three columns, with header and number
    // column dropped.
    EXPECT_EQ(read->Sheet.LastRow, 3);
    EXPECT_EQ(read->Sheet.LastCol, 2);
    std::vector<std::string> cells;
    for (const WorkbookCell& cell : read->Sheet.Cells)
        cells.push_back((cell.Kind == WorkbookCellKind::Number ? "n:" : "s:") +
                        text::Cp1251ToUtf8(cell.Kind == WorkbookCellKind::Number
                                               ? text::FormatNumber15(cell.Number, '.')
                                               : std::string(read->TextOf(cell))));
    // Eleven cells for twelve places: the empty one is not stored. "05" reads as 5 and "$1F" as
    // hexadecimal 0x1F = 31.
    EXPECT_EQ(cells, (std::vector<std::string>{"s:Pink Floyd", "n:320", "n:4.5", "s:Кино", "n:5", "s:-99999", "n:31",
                                               "s:4.5", "n:2147483648", "s:VBR", "s:=SUM(A1)"}));
    ASSERT_EQ(read->Sheet.Notes.size(), 2u);
    // The note at table column 2, row 1 comes back at row 0, column 1, each coordinate one less.
    EXPECT_EQ(read->Sheet.Notes[0].Row, 0);
    EXPECT_EQ(read->Sheet.Notes[0].Col, 1);
    EXPECT_EQ(text::Cp1251ToUtf8(read->Sheet.Notes[0].Text), "Найден в обоих каталогах");
    // A 9,000-character note comes back whole.
    EXPECT_EQ(read->Sheet.Notes[1].Text, std::string(9000, 'n'));
}

// ---- The independent check with xlrd ----

// A Python 3 that has xlrd, or empty.
std::string PythonWithXlrd()
{
    // Tries the usual absolute path first, then whatever python3 the shell's PATH finds.
    for (const char* python : {"/usr/bin/python3", "python3"}) {
        const std::string probe = std::string(python) + " -c 'import xlrd' >/dev/null 2>&1";
        // Exit status 0 means the import worked; all output is discarded.
        if (std::system(probe.c_str()) == 0)
            return python;
    }
    // An empty result makes the caller skip the check.
    return {};
}

// Colours and comments on every kind of cell, then enough distinct strings (Latin and Cyrillic)
// to continue the shared-string table over several records.
CatalogTable XlrdSample()
{
    // Numbers, signs, a "$" hex form, a formula-like text, a 300-character cell and an embedded
    // line feed all meet the colours below.
    CatalogTable table = TableOf({
        {"Pink Floyd", "The Wall (1979)", "320"},
        {"Кино", "Звезда по имени Солнце (1989)", "256"},
        {"ABBA", "Arrival (1976)", "4,5"},
        {"Queen", "Jazz (1978)", "VBR"},
        {"Muse", "-99999", "05"},
        {"Bj?rk", "$1F", ""},
        {"=SUM(A1)", "36526", "4.5"},
        {std::string(300, 'L'), "Line 1\nLine 2", "-2147483648"},
    });
    // One colour per data row, from the palette cases: a row with NoColour and a row of pure white
    // are both present.
    const Colour colours[] = {0x00FFFF, 0x00FF00, 0xC0C0C0, 0xFFFF00, 0xC0DCC0, NoColour, 0xFA0A0A, 0xFFFFFF};
    for (int r = 1; r <= 8; ++r)
        table.SetRowColour(r, colours[r - 1]);
    // Cell (1, 4) carries its own colour on top of its row's colour.
    table.SetCellColour(1, 4, 0x00FF00);
    table.SetComment(2, 2, text::Utf8ToCp1251("Найден в обоих каталогах"));
    table.SetComment(1, 4, "Different spelling in Slave");
    std::string longComment;
    // 1,500 × "Примечание " at 11 bytes each in CP1251 gives a 16,500-byte comment.
    for (int i = 0; i < 1500; ++i)
        longComment += text::Utf8ToCp1251("Примечание ");
    table.SetComment(3, 8, longComment);
    // First new row: 9, the header plus eight sample rows.
    const int first = table.RowCount();
    table.SetRowCount(first + 3000);
    for (int r = first; r < table.RowCount(); ++r) {
        // Odd rows use Cyrillic and even rows Latin, so both scripts keep adding new distinct
        // strings across the 3,000 rows.
        table.SetCell(1, r, text::Utf8ToCp1251((r % 2 ? "Исполнитель " : "Artist ") + std::to_string(r)));
        table.SetCell(2, r, "Album title number " + std::to_string(r * 7));
        table.SetCell(3, r, std::to_string(r % 320));
    }
    return table;
}

TEST(WriteResultXls, IndependentReaderSeesValuesNotesFillsBordersAndWidths)
{
    // The check needs a Python that can import xlrd; otherwise the test is skipped rather than
    // failed.
    const std::string python = PythonWithXlrd();
    if (python.empty())
        GTEST_SKIP() << "python3-xlrd is not installed";
    const support::TempDir dir;
    const CatalogTable table = XlrdSample();
    ASSERT_TRUE(WriteResultXls(table, dir / "result.xls", text::RussianFormats()));
    // One line per data cell: column, row, escaped text, colour as six hex digits or "-", and
    // comment or "-", separated by tabs.
    std::ofstream tsv(dir / "table.tsv", std::ios::binary);
    for (int r = 1; r < table.RowCount(); ++r)
        for (int c = 1; c < table.ColCount(); ++c) {
            // Eight bytes hold six hex digits and the terminating zero.
            char colour[8] = "-";
            if (table.CellColour(c, r) != NoColour)
                std::snprintf(colour, sizeof colour, "%06X", table.CellColour(c, r));
            tsv << c << '\t' << r << '\t' << support::EscapedUtf8(table.Cell(c, r)) << '\t' << colour << '\t'
                << (table.HasComment(c, r) ? support::EscapedUtf8(table.Comment(c, r)) : "-") << '\n';
        }
    // Closing flushes the file before the script reads it.
    tsv.close();
    // Paths are single-quoted so spaces survive the shell. The script gets the workbook, the
    // expected table and "ru", and passes by exiting with 0.
    const std::string command = python + " '" +
                                (support::DataDir() / "catalog/reference/check_result_xls.py").string() + "' '" +
                                (dir / "result.xls").string() + "' '" + (dir / "table.tsv").string() + "' ru";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
}

// ---- Save names ----

struct NameCase
{
    // Name is the gtest name, Input the given path, Extension the one to apply (unused for
    // folders) and Expected the result.
    std::string_view Name, Input, Extension, Expected;
};

// The extension is appended unless the name already ends with it, compared without regard to case.
// Another extension is kept and extended, and the path is left alone.
constexpr NameCase WithExtensionCases[] = {
    {"typed_without_extension", "result", ".csv", "result.csv"},
    {"other_extension_kept_and_extended", "result.txt", ".csv", "result.txt.csv"},
    {"csv_name_saved_as_xls", "list.csv", ".xls", "list.csv.xls"},
    {"upper_case_extension_kept", "a.CSV", ".csv", "a.CSV"},
    {"full_path_kept", "/home/u/Compare_Result.xls", ".xls", "/home/u/Compare_Result.xls"},
    {"several_dots_already_csv", "/r/a.b.csv", ".csv", "/r/a.b.csv"},
    {"upper_case_workbook_kept", "/r/LIST.XLS", ".xls", "/r/LIST.XLS"},
    {"xls_name_as_xlsx", "/r/list.xls", ".xlsx", "/r/list.xls.xlsx"},
    {"upper_case_xlsx_kept", "/r/list.XLSX", ".xlsx", "/r/list.XLSX"},
};

class SaveExtension : public testing::TestWithParam<NameCase>
{};

TEST_P(SaveExtension, AppendedUnlessPresent)
{
    EXPECT_EQ(WithSaveExtension(GetParam().Input, GetParam().Extension), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SaveExtension, testing::ValuesIn(WithExtensionCases),
                         [](const auto& row) { return std::string(row.param.Name); });

// Only the file name survives: Windows folders, a drive prefix and Unix folders are dropped. The
// last extension is then replaced, or added when there is none; an empty name yields the bare
// extension.
constexpr NameCase SwapCases[] = {
    {"xls_to_csv", "Compare_Result.xls", ".csv", "Compare_Result.csv"},
    {"csv_back_to_xls", "Compare_Result.csv", ".xls", "Compare_Result.xls"},
    {"windows_folder_dropped", "C:\\out\\Compare_Result.xls", ".csv", "Compare_Result.csv"},
    {"drive_only_dropped", "D:name.csv", ".xls", "name.xls"},
    {"unix_folder_dropped", "/home/u/res", ".xls", "res.xls"},
    {"last_extension_replaced", "a.b.c", ".csv", "a.b.csv"},
    {"last_dot_only", "my.result.txt", ".xls", "my.result.xls"},
    {"no_extension_added", "result", ".csv", "result.csv"},
    {"empty_name", "", ".csv", ".csv"},
};

class SwapExtension : public testing::TestWithParam<NameCase>
{};

TEST_P(SwapExtension, OnTheNameOnly)
{
    EXPECT_EQ(SwapSaveExtension(GetParam().Input, GetParam().Extension), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, SwapExtension, testing::ValuesIn(SwapCases),
                         [](const auto& row) { return std::string(row.param.Name); });

// Everything before the last slash: a root file gives "/", a trailing slash is dropped, and a bare
// name gives "".
constexpr NameCase FolderCases[] = {
    {"folder_of_a_file", "/home/u/out.xls", "", "/home/u"},
    {"file_in_the_root", "/out.xls", "", "/"},
    {"no_folder", "out.xls", "", ""},
    {"folder_with_trailing_slash", "/home/u/", "", "/home/u"},
};

class Folder : public testing::TestWithParam<NameCase>
{};

TEST_P(Folder, EverythingBeforeTheLastSlash)
{
    EXPECT_EQ(FolderPart(GetParam().Input), GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(Table, Folder, testing::ValuesIn(FolderCases),
                         [](const auto& row) { return std::string(row.param.Name); });

TEST(SavePaths, FilterEntries)
{
    // Description and pattern alternate, separated by '|'. Entry n is the n-th pair, counted from
    // 1, and its extension comes from the pattern.
    constexpr std::string_view filter = "XLS - file (*.xls)|*.xls|CSV - file (*.csv)|*.csv";
    EXPECT_EQ(FilterExtension(filter, 1), ".xls");
    EXPECT_EQ(FilterExtension(filter, 2), ".csv");
    // Only two pairs exist, so entry 3 gives "", and so does entry 0.
    EXPECT_EQ(FilterExtension(filter, 3), "");
    EXPECT_EQ(FilterExtension(filter, 0), "");
}

} // namespace
