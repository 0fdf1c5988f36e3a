#pragma once

// formats/xls/: Excel 97 workbooks. The compound-file container (CompoundFile, the only user of
// libgsf), the BIFF8 records (Biff8Records), reading a sheet with its notes (WorkbookReader,
// WorkbookNotes), turning a sheet into a table (WorkbookTable, for .xlsx sheets too, which are
// read into the same WorkbookData) and writing a result (WorkbookWriter).
//
// Reading Excel 97 (BIFF8) workbooks: the sheet names and the cells, notes and used range of one
// sheet. Texts come out as Windows-1251 ('?' for what the code page cannot hold).
// The reader trusts nothing in the file: every length is checked against the data, counts are
// bounded by the bytes that hold them, and a damaged, encrypted or older file ends in an error,
// never in a crash, a hang or a huge allocation.

#include "core/Result.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace orvantis::catalog {

enum class WorkbookCellKind : std::uint8_t
{
    Number,
    Text,
    Boolean,
    Error,
};

// One cell that holds a value (blank cells only widen the used range).
struct WorkbookCell
{
    std::uint32_t Row = 0; // 0-based (an .xlsx sheet has more rows than 16 bits count)
    std::uint16_t Col = 0; // 0-based
    WorkbookCellKind Kind = WorkbookCellKind::Text;
    std::uint8_t Code = 0;       // Boolean: 0 or 1; Error: the BIFF error code (7 = #DIV/0! ...)
    std::uint32_t TextIndex = 0; // Text: index into WorkbookData::Strings (out of range = empty text)
    double Number = 0;           // Number
};

struct WorkbookNote
{
    int Row = 0; // 0-based cell the note is anchored at
    int Col = 0;
    std::string Text; // Windows-1251, line feeds as stored
    std::string Author;
};

struct WorkbookSheet
{
    // Last used row and column, 0-based, over every cell record present (blank but formatted
    // cells included), never from the file's own dimension records; -1 for an empty sheet.
    int LastRow = -1;
    int LastCol = -1;
    std::vector<WorkbookCell> Cells; // in file order; a later record for the same cell wins
    std::vector<WorkbookNote> Notes;
};

struct WorkbookData
{
    std::vector<std::string> SheetNames; // worksheets in workbook order, Windows-1251
    std::vector<std::string> Strings;    // the shared strings, then the texts of other cells
    WorkbookSheet Sheet;                 // the sheet that was asked for
    // Text cells of the sheet (inside the column limit) whose text had characters that
    // Windows-1251 cannot hold and now shows '?' for them; counted by the .xlsx reader.
    std::size_t LostCells = 0;

    std::string_view TextOf(const WorkbookCell& cell) const noexcept
    {
        return cell.TextIndex < Strings.size() ? std::string_view(Strings[cell.TextIndex]) : std::string_view{};
    }
};

// Cells at or right of columnLimit (0-based) are not kept; they still count for the used range.
inline constexpr int AllColumns = 256;

// Reads the sheet sheetIndex (0-based, among SheetNames) of a workbook file.
// Errors (Error::Detail is always the user's message "Ошибка при загрузке файла (XLS READ)!"):
//   CannotOpen   the file cannot be read
//   Encrypted    a password-protected workbook
//   Unsupported  an Excel 5/95 or older workbook
//   BadFormat    not a workbook, or a damaged one
//   InvalidArgument  sheetIndex is not the index of a sheet
[[nodiscard]] Result<WorkbookData> ReadWorkbook(const std::filesystem::path& path, int sheetIndex,
                                                int columnLimit = AllColumns);

// The same on a whole file held in memory.
[[nodiscard]] Result<WorkbookData> ReadWorkbookImage(std::string_view fileImage, int sheetIndex,
                                                     int columnLimit = AllColumns);

// The same on the bytes of a "Workbook" stream (the records, without the container).
[[nodiscard]] Result<WorkbookData> ParseWorkbookStream(std::string_view stream, int sheetIndex,
                                                       int columnLimit = AllColumns);

} // namespace orvantis::catalog
