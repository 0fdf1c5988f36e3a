#pragma once

// formats/xlsx/: Office Open XML workbooks. The zip container (ZipArchive, the only user of
// libzip), XML parsing (XmlStream, the only user of expat), the package's parts and sheets
// (XlsxParts, XlsxSheet), reading a sheet into the .xls reader's WorkbookData (XlsxReader) and
// writing a result (XlsxWriter, the only user of libxlsxwriter, styled like the .xls one).
//
// Reading Office Open XML workbooks (.xlsx) into the same WorkbookData as Excel 97 workbooks:
// the worksheet names in workbook order, and the cells, notes and used range of one sheet.
// Shared and inline strings, numbers, booleans, error values, ISO dates and cached formula
// results are read; dates of a 1904-based workbook are moved to the 1900 day numbers by their
// number formats. Texts come out as Windows-1251 ('?' for what the code page cannot hold, counted
// in WorkbookData::LostCells).
// The reader trusts nothing in the file: every part has a size limit checked before it is
// inflated, XML with a document type declaration is refused, cell references beyond the sheet's
// bounds are errors, and a large sheet is parsed as a stream.

#include "core/Result.h"
#include "core/formats/xls/WorkbookReader.h"

#include <cstdint>
#include <filesystem>
#include <string_view>

namespace orvantis::catalog {

// Inflated bytes allowed per part, and counts no real workbook reaches: what lies beyond them is
// refused before memory is spent on it.
struct XlsxLimits
{
    std::uint64_t SheetPart = std::uint64_t{512} << 20;   // a worksheet
    std::uint64_t StringsPart = std::uint64_t{256} << 20; // the shared strings
    std::uint64_t OtherPart = std::uint64_t{64} << 20;    // workbook, relationships, styles, notes
    std::uint32_t Sheets = 65536;                         // sheets of the workbook
    std::uint32_t StringItems = std::uint32_t{1} << 21;   // shared strings: two columns of a full sheet
    std::uint32_t XmlToken = std::uint32_t{1} << 20;      // bytes of one tag, text run or comment
};

// Largest sheet an .xlsx workbook holds.
inline constexpr std::uint32_t XlsxMaxRows = 1048576;
inline constexpr std::uint32_t XlsxMaxColumns = 16384;

// Reads the sheet sheetIndex (0-based, among the worksheets) of an .xlsx file.
// Errors; Error::Detail is the user's message "Ошибка при загрузке файла (XLSX READ)!" followed
// by a line naming the reason:
//   CannotOpen       the file cannot be read
//   Encrypted        a password-protected workbook
//   BadFormat        not a zip archive, a part missing, too large, damaged, not well-formed XML or
//                    with a document type declaration, a cell reference beyond the sheet, a cell
//                    naming a shared string the table lacks, a sheet pointing at a part of another
//                    kind, a relationship id given twice, more sheets, strings or longer XML
//                    tokens than XlsxLimits allows
//   InvalidArgument  sheetIndex is not the index of a sheet
[[nodiscard]] Result<WorkbookData> ReadXlsxWorkbook(const std::filesystem::path& path, int sheetIndex,
                                                    int columnLimit = AllColumns, const XlsxLimits& limits = {});

// The same on a whole file held in memory.
[[nodiscard]] Result<WorkbookData> ReadXlsxImage(std::string_view fileImage, int sheetIndex,
                                                 int columnLimit = AllColumns, const XlsxLimits& limits = {});

class PackageParts;
// The same on the parts of a package given one by one (tests and fuzzing use MemoryParts).
[[nodiscard]] Result<WorkbookData> ReadXlsxParts(const PackageParts& parts, int sheetIndex,
                                                 int columnLimit = AllColumns, const XlsxLimits& limits = {});

} // namespace orvantis::catalog
