#include "core/formats/CatalogFile.h"

#include "core/formats/csv/CsvEncoding.h"
#include "core/formats/xls/WorkbookReader.h"
#include "core/formats/xls/WorkbookTable.h"
#include "core/formats/xlsx/XlsxReader.h"
#include "core/io/FileRead.h"
#include "core/text/Cp1251.h"
#include "core/text/Texts.h"

#include <cstdio>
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

enum class Container
{
    Zip,      // an .xlsx package
    Compound, // an Excel 97 workbook, or a password-protected .xlsx
    Other,
};

// What the file's first bytes say it is; a file that cannot be read is left to the reader to name.
Container ContainerOf(const std::filesystem::path& path)
{
    const io::FilePtr file = io::OpenRegularFile(path);
    if (!file)
        return Container::Other;
    char head[8] = {};
    const std::string_view start(head, std::fread(head, 1, sizeof head, file.get()));
    if (start.substr(0, 4) == std::string_view("PK\x03\x04", 4))
        return Container::Zip;
    if (start == std::string_view("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8))
        return Container::Compound;
    return Container::Other;
}

// A workbook is read as what it is, whatever its name says: users rename files, and a program
// that saves an .xlsx under an .xls name (or the reverse) is common.
Result<WorkbookData> ReadAnyWorkbook(const std::filesystem::path& path, int sheetIndex)
{
    const bool namedXlsx = LastExtension(path) == ".xlsx";
    switch (ContainerOf(path)) {
    case Container::Zip:
        return ReadXlsxWorkbook(path, sheetIndex, WorkbookColumnCap);
    case Container::Compound:
        if (namedXlsx) {
            // An encrypted .xlsx is a compound file too: the .xlsx reader names it so.
            Result<WorkbookData> workbook = ReadWorkbook(path, sheetIndex, WorkbookColumnCap);
            if (workbook || workbook.error().Code != ErrorCode::Encrypted)
                return workbook;
        }
        break;
    case Container::Other:
        break;
    }
    return namedXlsx ? ReadXlsxWorkbook(path, sheetIndex, WorkbookColumnCap)
                     : ReadWorkbook(path, sheetIndex, WorkbookColumnCap);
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
            Result<WorkbookData> workbook = ReadAnyWorkbook(path, sheetIndex);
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
