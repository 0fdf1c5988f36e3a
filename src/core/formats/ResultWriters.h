#pragma once

// Saving the result table in the format the user picked: the one place that chooses between the
// .xls, .xlsx and .csv writers, for the window and the command line alike. Every writer writes to
// a temporary file in the target's folder and renames it over the target only when complete, so
// a failed write never destroys an earlier file.

#include "core/Result.h"
#include "core/catalog/CatalogTable.h"
#include "core/text/RegionalFormats.h"

#include <filesystem>
#include <optional>

namespace orvantis::catalog {

enum class ResultFormat
{
    Xls,  // Excel 97 workbook
    Xlsx, // Office Open XML workbook
    Csv,  // delimited text
};

// The format a path's last extension names, ignoring case: ".xlsx" and ".xls" their workbooks,
// anything else (no extension too) delimited text.
ResultFormat ResultFormatOfPath(const std::filesystem::path& path);

// The result written to path in format. csvSeparator is the field separator of a .csv; without
// one, CsvSeparatorFor(formats). Error::Detail is the user's message (Windows-1251).
[[nodiscard]] Result<Done> WriteResult(const CatalogTable& table, const std::filesystem::path& path,
                                       ResultFormat format, const text::RegionalFormats& formats,
                                       std::optional<char> csvSeparator = std::nullopt);

// WriteResultXlsx for a path ending in ".xlsx" (any case), else WriteResultXls.
[[nodiscard]] Result<Done> WriteResultWorkbook(const CatalogTable& table, const std::filesystem::path& path,
                                               const text::RegionalFormats& formats);

} // namespace orvantis::catalog
