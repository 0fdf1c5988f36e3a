#pragma once

// Saving the result table: delimited text and Excel 97 workbook. Both write to a temporary file
// in the target's folder and rename it over the target only when complete, so a failed write
// never destroys an earlier file.

#include "core/Result.h"
#include "core/catalog/CatalogTable.h"
#include "core/text/RegionalFormats.h"

#include <filesystem>

namespace orvantis::catalog {

// ';' when the regional decimal separator is a comma, ',' otherwise.
char CsvSeparatorFor(const text::RegionalFormats& formats) noexcept;

// Rows 1.. and columns 1.. of the table, CR LF line ends, Windows-1251, the leading-blank and
// quoting rules. Error::Detail is the user's message (Windows-1251).
[[nodiscard]] Result<Done> WriteResultCsv(const CatalogTable& table, const std::filesystem::path& path, char separator);

// One sheet "Result" with number/integer/text cells, notes, palette fills, thin borders, left
// alignment and fitted column widths.
[[nodiscard]] Result<Done> WriteResultXls(const CatalogTable& table, const std::filesystem::path& path,
                                          const text::RegionalFormats& formats);

} // namespace orvantis::catalog
