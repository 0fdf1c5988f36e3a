#pragma once

// Saving the result table as an .xlsx workbook, looking like the Excel 97 one of the same result.

#include "core/Result.h"
#include "core/catalog/CatalogTable.h"
#include "core/text/RegionalFormats.h"

#include <filesystem>

namespace orvantis::catalog {

// Largest sheet an .xlsx workbook holds.
inline constexpr int XlsxMaxResultRows = 1048576;
inline constexpr int XlsxMaxResultColumns = 16384;

// The same sheet as WriteResultXls in an .xlsx workbook: the same cell kinds, notes, fills (the
// nearest Excel 97 palette colour, as in the .xls), thin borders, left alignment and widths;
// only an empty cell without a colour or note is left out (no fill, no border), so that a wide,
// sparse result stays small.
// A text longer than a cell holds (32,767 characters) fails with a message naming the cell.
// Line breaks in notes are written as line feeds (CR LF becomes LF), as .xlsx notes keep them.
// Written to a temporary file in the target's folder and renamed over the target only when
// complete. Error::Detail is the user's message (Windows-1251).
[[nodiscard]] Result<Done> WriteResultXlsx(const CatalogTable& table, const std::filesystem::path& path,
                                           const text::RegionalFormats& formats);

} // namespace orvantis::catalog
