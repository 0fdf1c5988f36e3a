#pragma once

// Saving the result table as delimited text. The file is written to a temporary file in the
// target's folder and renamed over the target only when complete, so a failed write never
// destroys an earlier file.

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

} // namespace orvantis::catalog
