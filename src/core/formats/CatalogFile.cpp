#include "core/formats/CatalogFile.h"

#include "core/formats/csv/CsvEncoding.h"
#include "core/formats/xls/WorkbookReader.h"
#include "core/formats/xls/WorkbookTable.h"
#include "core/formats/xlsx/XlsxReader.h"
#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

#include <new>

namespace orvantis::catalog {

namespace {

std::string LastExtension(const std::filesystem::path& path)
{
    return text::LowerCase(path.extension().string());
}

// The file name without folder and without the last case-insensitive occurrence of its extension.
std::string TabNameOf(const std::filesystem::path& path)
{
    const std::string name = path.filename().string();
    const std::string ext = path.extension().string();
    if (ext.empty())
        return text::Utf8ToCp1251(name);
    return text::Utf8ToCp1251(name.substr(0, name.size() - ext.size()));
}

} // namespace

CatalogKind KindOfPath(const std::filesystem::path& path)
{
    const std::string ext = LastExtension(path);
    if (ext == ".xls" || ext == ".xlsx")
        return CatalogKind::Workbook;
    if (ext == ".csv")
        return CatalogKind::Csv;
    return CatalogKind::Other;
}

Result<LoadedCatalog> LoadCatalogFile(const std::filesystem::path& path, int sheetIndex,
                                      const text::RegionalFormats& formats)
{
    try {
        switch (KindOfPath(path)) {
        case CatalogKind::Csv: {
            Result<DecodedCsv> csv = ReadCsvCatalogAnyEncoding(path, ',', true);
            if (!csv)
                return csv.error();
            return LoadedCatalog{std::move(csv->Table), {TabNameOf(path)}, 0, csv->LostCharacters};
        }
        case CatalogKind::Workbook: {
            // Read into a new table: a damaged file must not cost the caller the catalogue it holds.
            Result<WorkbookData> workbook = LastExtension(path) == ".xlsx"
                                                ? ReadXlsxWorkbook(path, sheetIndex, WorkbookColumnCap)
                                                : ReadWorkbook(path, sheetIndex, WorkbookColumnCap);
            if (!workbook)
                return workbook.error();
            CatalogTable table = SheetToTable(*workbook, formats);
            return LoadedCatalog{std::move(table), std::move(workbook->SheetNames), workbook->LostCells, 0};
        }
        case CatalogKind::Other:
            break;
        }
    } catch (const std::bad_alloc&) {
        // Whatever was built for this file is released; the tables the caller holds are untouched.
        return Error{ErrorCode::OutOfMemory, path.string(),
                     std::string(texts::NotEnoughMemory) + " " + text::Utf8ToCp1251(path.string())};
    }
    return Error{ErrorCode::Unsupported, path.string(), {}};
}

} // namespace orvantis::catalog
