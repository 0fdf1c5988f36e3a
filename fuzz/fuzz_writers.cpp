// Both result writers, write then read: a table built from the input (rows split by byte 0x1E,
// cells by 0x1F, the first byte choosing the regional formats) goes through the .csv text and
// through the .xls file, both in memory, and is read back by the program's own readers.
// What the formats keep must come back: every .csv cell the line-based reader can hold (no line
// break, no vertical tab, no Ctrl+Z) as written, a formula-like start with its added blank; every
// .xls text cell as a loaded workbook shows it and every number cell as the same number, within
// the sheet's columns.

#include "FuzzExpect.h"
#include "core/formats/csv/CsvReader.h"
#include "core/formats/csv/CsvWriter.h"
#include "core/formats/xls/CompoundFile.h"
#include "core/formats/xls/WorkbookReader.h"
#include "core/formats/xls/WorkbookTable.h"
#include "core/formats/xls/WorkbookWriter.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace catalog = orvantis::catalog;
namespace text = orvantis::text;

constexpr int MaxRows = 64;
constexpr int MaxColumns = 24;

catalog::CatalogTable TableFrom(std::string_view bytes)
{
    std::vector<std::vector<std::string_view>> rows;
    while (static_cast<int>(rows.size()) < MaxRows) {
        const std::size_t rowEnd = bytes.find('\x1E');
        std::string_view row = bytes.substr(0, rowEnd);
        auto& cells = rows.emplace_back();
        while (static_cast<int>(cells.size()) < MaxColumns) {
            const std::size_t cellEnd = row.find('\x1F');
            cells.push_back(row.substr(0, cellEnd));
            if (cellEnd == std::string_view::npos)
                break;
            row.remove_prefix(cellEnd + 1);
        }
        if (rowEnd == std::string_view::npos)
            break;
        bytes.remove_prefix(rowEnd + 1);
    }
    std::size_t columns = 1;
    for (const auto& cells : rows)
        columns = std::max(columns, cells.size());
    catalog::CatalogTable table;
    table.SetColCount(static_cast<int>(columns) + 1);
    table.SetRowCount(static_cast<int>(rows.size()) + 1);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            table.SetCell(static_cast<int>(c) + 1, static_cast<int>(r) + 1, rows[r][c]);
    table.NumberHeaderAndRows();
    return table;
}

bool LineReaderKeeps(std::string_view cell)
{
    return cell.find_first_of("\r\n\v\x1A") == std::string_view::npos;
}

std::string CsvReadBack(std::string_view cell)
{
    const bool formulaLike = !cell.empty() && (cell[0] == '+' || cell[0] == '-' || cell[0] == '=' || cell[0] == '@');
    return formulaLike ? " " + std::string(cell) : std::string(cell);
}

void CheckCsv(const catalog::CatalogTable& table, char separator)
{
    const catalog::CatalogTable back =
        catalog::ParseCsvCatalog(catalog::ResultCsvText(table, separator), separator, false);
    bool keepsShape = true;
    for (int r = 1; r < table.RowCount(); ++r)
        for (int c = 1; c < table.ColCount(); ++c)
            keepsShape = keepsShape && LineReaderKeeps(table.Cell(c, r));
    if (!keepsShape)
        return;
    Expect(back.RowCount() == table.RowCount() && back.ColCount() == table.ColCount());
    for (int r = 1; r < table.RowCount(); ++r)
        for (int c = 1; c < table.ColCount(); ++c)
            Expect(back.Cell(c, r) == CsvReadBack(table.Cell(c, r)));
}

bool Numeric(const catalog::ResultCellValue& value)
{
    return value.Kind == catalog::ResultCellValue::Kind::Number ||
           value.Kind == catalog::ResultCellValue::Kind::Integer;
}

void CheckXls(const catalog::CatalogTable& table, const text::RegionalFormats& formats)
{
    const std::string file = catalog::detail::MakeWorkbookFile(catalog::BuildResultWorkbookStream(table, formats));
    Expect(!file.empty());
    const auto read = catalog::ReadWorkbookImage(file, 0);
    Expect(read.has_value());
    const catalog::CatalogTable back = catalog::SheetToTable(*read, formats);
    for (int r = 1; r < table.RowCount(); ++r) {
        for (int c = 1; c < std::min(table.ColCount(), catalog::WorkbookColumnCap + 1); ++c) {
            const std::string_view cell = table.Cell(c, r);
            const std::string_view got = r < back.RowCount() && c < back.ColCount() ? back.Cell(c, r) : "";
            const catalog::ResultCellValue written = catalog::ClassifyResultCell(cell, formats);
            if (!Numeric(written)) {
                // Loading drops line feeds and shows day numbers and fractions as dates and times.
                Expect(got == catalog::WorkbookCellText(cell, formats));
                continue;
            }
            const catalog::ResultCellValue again = catalog::ClassifyResultCell(got, formats);
            if (!std::isfinite(written.Number) || !Numeric(again))
                continue; // a date or a time of day now

            Expect(std::fabs(again.Number - written.Number) <= 1e-9 * std::max(1.0, std::fabs(written.Number)));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0 || size > 8192)
        return 0;
    const text::RegionalFormats formats = (data[0] & 1u) != 0 ? text::RussianFormats() : text::UsEnglishFormats();
    const catalog::CatalogTable table = TableFrom(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
    CheckCsv(table, catalog::CsvSeparatorFor(formats));
    CheckXls(table, formats);
    return 0;
}
