#pragma once

// formats/ reads catalogue files into tables and writes results out of them, one folder per file
// format: csv/ (delimited text), xls/ (Excel 97: compound file and BIFF8 records), xlsx/ (zip and
// XML). At this level one reader picks the format by the file (this header) and one writer by the
// format asked for (ResultWriters.h); SavePaths.h holds the save dialogue's file-name rules.
// Each third-party library is wrapped in one .cpp of its format's folder.
//
// Loading a catalogue file (.xls or .xlsx workbook sheet, or .csv) the way a side of the program does.

#include "core/Result.h"
#include "core/catalog/CatalogTable.h"
#include "core/text/RegionalFormats.h"

#include <filesystem>
#include <string>
#include <vector>

namespace orvantis::catalog {

enum class CatalogKind
{
    Workbook, // ".xls" or ".xlsx", any case
    Csv,      // ".csv", any case
    Other,
};

CatalogKind KindOfPath(const std::filesystem::path& path);

struct LoadedCatalog
{
    CatalogTable Table;
    // Windows-1251. For a workbook the sheet names in workbook order; for a .csv one tab: the file
    // name without its folder and its last extension.
    std::vector<std::string> SheetNames;
    // What the trip into Windows-1251 cost: workbook cells (.xlsx) and .csv characters that now
    // show '?' for characters the code page cannot hold.
    std::size_t LostCells = 0;
    std::size_t LostCharacters = 0;
};

// Loads sheet sheetIndex of a workbook, or a .csv in any encoding DetectCsvEncoding recognises
// (sheetIndex ignored), into a new table.
// Other extensions fail with ErrorCode::Unsupported. Error::Detail is the user's message (Windows-1251);
// when memory runs out it is ErrorCode::OutOfMemory, "Недостаточно памяти для загрузки файла: <path>".
[[nodiscard]] Result<LoadedCatalog> LoadCatalogFile(const std::filesystem::path& path, int sheetIndex,
                                                    const text::RegionalFormats& formats);

} // namespace orvantis::catalog
