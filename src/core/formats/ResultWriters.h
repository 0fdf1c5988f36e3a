#pragma once

// Saving the result table: delimited text, Excel 97 and .xlsx workbooks. Both write to a temporary file
// in the target's folder and rename it over the target only when complete, so a failed write
// never destroys an earlier file.

#include "core/Result.h"
#include "core/catalog/CatalogTable.h"
#include "core/text/RegionalFormats.h"

#include <cstdint>
#include <filesystem>
#include <string>

namespace orvantis::catalog {

// ';' when the regional decimal separator is a comma, ',' otherwise.
char CsvSeparatorFor(const text::RegionalFormats& formats) noexcept;

// Rows 1.. and columns 1.. of the table, CR LF line ends, Windows-1251, the leading-blank and
// quoting rules.
std::string ResultCsvText(const CatalogTable& table, char separator);

// The fewest bytes ResultCsvText can take for this table (costs the cells stored, not the
// columns written).
std::uintmax_t ResultCsvSizeAtLeast(const CatalogTable& table) noexcept;

// ResultCsvText written to path. Error::Detail is the user's message (Windows-1251); a result
// that cannot fit in the room left on the target's disk fails at once, writing nothing.
[[nodiscard]] Result<Done> WriteResultCsv(const CatalogTable& table, const std::filesystem::path& path, char separator);

// One sheet "Result" with number/integer/text cells, notes, palette fills, thin borders, left
// alignment and fitted column widths.
[[nodiscard]] Result<Done> WriteResultXls(const CatalogTable& table, const std::filesystem::path& path,
                                          const text::RegionalFormats& formats);

// Largest sheet an .xlsx workbook holds.
inline constexpr int XlsxMaxResultRows = 1048576;
inline constexpr int XlsxMaxResultColumns = 16384;

// The same sheet as WriteResultXls in an .xlsx workbook: the same cell kinds, notes, fills (the
// nearest Excel 97 palette colour, as in the .xls), thin borders, left alignment and widths.
// A text longer than a cell holds (32,767 characters) fails with a message naming the cell.
// Line breaks in notes are written as line feeds (CR LF becomes LF), as .xlsx notes keep them.
[[nodiscard]] Result<Done> WriteResultXlsx(const CatalogTable& table, const std::filesystem::path& path,
                                           const text::RegionalFormats& formats);

// WriteResultXlsx for a path ending in ".xlsx" (any case), else WriteResultXls.
[[nodiscard]] Result<Done> WriteResultWorkbook(const CatalogTable& table, const std::filesystem::path& path,
                                               const text::RegionalFormats& formats);

} // namespace orvantis::catalog
