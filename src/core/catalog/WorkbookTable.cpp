#include "core/catalog/WorkbookTable.h"

#include "core/text/RegionalText.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace orvantis::catalog {

namespace {

std::string_view ErrorText(std::uint8_t code) noexcept
{
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    default: // 0x2A and codes no program writes
        return "N/A";
    }
}

// Reading a number back leaves this one out: it is the marker for "not a number".
constexpr double NotANumberMarker = -999999999.0;

} // namespace

std::string WorkbookValueText(const WorkbookCell& cell, std::string_view text, char decimalSeparator)
{
    switch (cell.Kind) {
    case WorkbookCellKind::Number:
        return text::FormatNumber15(cell.Number, decimalSeparator);
    case WorkbookCellKind::Text:
        return std::string(text);
    case WorkbookCellKind::Boolean:
        return cell.Code != 0 ? "TRUE" : "FALSE";
    case WorkbookCellKind::Error:
        return std::string(ErrorText(cell.Code));
    }
    return {};
}

std::string WorkbookCellText(std::string_view valueText, const text::RegionalFormats& formats)
{
    std::string result;
    result.reserve(valueText.size());
    for (const char c : valueText)
        if (c != '\n')
            result += c;
    const std::optional<double> number = text::ParseRegionalFloat(result, formats.DecimalSeparator);
    if (!number || *number == NotANumberMarker)
        return result;
    const double v = *number;
    if (v > 0 && v < 1)
        return text::FormatTimeOfDay(v, formats.LongTimeFormat);
    if (v > 35000 && v < 40000)
        return text::FormatDate(text::DateOfDayNumber(static_cast<std::int64_t>(std::trunc(v))),
                                formats.ShortDateFormat);
    return result;
}

void TrimEmptyTail(CatalogTable& table)
{
    int lastColumn = table.ColCount() - 1;
    while (lastColumn >= 1) {
        bool empty = true;
        for (int r = 1; r < table.RowCount() && empty; ++r)
            empty = table.Cell(lastColumn, r).empty();
        if (!empty)
            break;
        --lastColumn;
    }
    if (lastColumn >= 1)
        table.SetColCount(lastColumn + 1);

    int lastRow = table.RowCount() - 1;
    while (lastRow >= 1 && table.RowIsEmpty(lastRow))
        --lastRow;
    if (lastRow >= 1)
        table.SetRowCount(lastRow + 1);
}

CatalogTable SheetToTable(const WorkbookData& data, const text::RegionalFormats& formats)
{
    const WorkbookSheet& sheet = data.Sheet;
    const int lastRow = std::max(sheet.LastRow, 0);
    const int lastCol = std::max(sheet.LastCol, 0);
    const int dataColumns = std::min(lastCol + 1, WorkbookColumnCap);

    CatalogTable table;
    table.SetRowCount(lastRow + 2);
    table.SetColCount(dataColumns + 1);

    // Catalogues repeat their texts (artists, bitrates): convert each shared string once.
    std::vector<std::optional<std::string>> textCache(data.Strings.size());
    for (const WorkbookCell& cell : sheet.Cells) {
        if (cell.Col >= dataColumns || cell.Row > static_cast<std::uint32_t>(lastRow))
            continue;
        if (cell.Kind == WorkbookCellKind::Text && cell.TextIndex < textCache.size()) {
            std::optional<std::string>& cached = textCache[cell.TextIndex];
            if (!cached)
                cached = WorkbookCellText(data.TextOf(cell), formats);
            table.SetCell(cell.Col + 1, static_cast<int>(cell.Row) + 1, *cached);
        } else {
            table.SetCell(cell.Col + 1, static_cast<int>(cell.Row) + 1, WorkbookCellText(data, cell, formats));
        }
    }
    // Notes in sheet column A and sheet row 1 belong to the catalogue's own header and are left out.
    for (const WorkbookNote& note : sheet.Notes)
        if (note.Row > 0 && note.Col > 0 && note.Row <= lastRow && note.Col < dataColumns)
            table.SetComment(note.Col + 1, note.Row + 1, note.Text);

    NumberHeaderAndRows(table);
    TrimEmptyTail(table);
    table.SetCell(0, 0, {});
    return table;
}

} // namespace orvantis::catalog
