/*
 * Picks the result format from a path's extension and hands the table to the matching writer.
 * WriteResultWorkbook limits that choice to the two workbook formats.
 */
#include "core/formats/ResultWriters.h"

#include "core/formats/csv/CsvWriter.h"
#include "core/formats/xls/WorkbookWriter.h"
#include "core/formats/xlsx/XlsxWriter.h"
#include "core/text/Cp1251.h"

#include <string>

namespace orvantis::catalog {

ResultFormat ResultFormatOfPath(const std::filesystem::path& path)
{
    // Only the last extension counts, lowered first: "a.XLSX" gives Xlsx, but "a.xlsx.bak" gives
    // ".bak" and so Csv.
    const std::string extension = text::LowerCase(path.extension().string());
    if (extension == ".xlsx")
        return ResultFormat::Xlsx;
    if (extension == ".xls")
        return ResultFormat::Xls;
    return ResultFormat::Csv;
}

Result<Done> WriteResult(const CatalogTable& table, const std::filesystem::path& path, ResultFormat format,
                         const text::RegionalFormats& formats, std::optional<char> csvSeparator)
{
    switch (format) {
    case ResultFormat::Xls:
        return WriteResultXls(table, path, formats);
    case ResultFormat::Xlsx:
        return WriteResultXlsx(table, path, formats);
    case ResultFormat::Csv:
        break;
    }
    // The Csv case falls out of the switch to here. An explicit separator wins; otherwise the
    // regional formats supply one.
    return WriteResultCsv(table, path, csvSeparator.value_or(CsvSeparatorFor(formats)));
}

Result<Done> WriteResultWorkbook(const CatalogTable& table, const std::filesystem::path& path,
                                 const text::RegionalFormats& formats)
{
    // Every path not ending in ".xlsx", a ".csv" one included, is written as Xls, so no separator
    // is needed.
    return WriteResult(
        table, path, ResultFormatOfPath(path) == ResultFormat::Xlsx ? ResultFormat::Xlsx : ResultFormat::Xls, formats);
}

} // namespace orvantis::catalog
