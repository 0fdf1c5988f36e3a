#include "core/formats/xls/WorkbookTable.h"

#include "core/text/RegionalText.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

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

namespace {

// The trimming rule, given the last column and the last row (>= 1) that hold any text, 0 when none.
void TrimTo(CatalogTable& table, int lastColumn, int lastRow)
{
    if (lastColumn >= 1)
        table.SetColCount(lastColumn + 1);
    if (lastRow >= 1)
        table.SetRowCount(lastRow + 1);
}

} // namespace

void TrimEmptyTail(CatalogTable& table)
{
    int lastColumn = 0;
    int lastRow = 0;
    for (int r = 1; r < table.RowCount(); ++r) {
        const int last = table.LastTextColumn(r);
        lastColumn = std::max(lastColumn, last);
        if (last >= 1)
            lastRow = r;
    }
    TrimTo(table, lastColumn, lastRow);
}

namespace {

// The cells of the table's data area in sheet order (row, then column), whatever the order of the
// records; of two records for one cell only the later is kept.
std::vector<std::size_t> CellsInSheetOrder(const WorkbookSheet& sheet, int lastRow, int dataColumns)
{
    std::vector<std::size_t> order;
    order.reserve(sheet.Cells.size());
    for (std::size_t i = 0; i < sheet.Cells.size(); ++i)
        if (sheet.Cells[i].Col < dataColumns && sheet.Cells[i].Row <= static_cast<std::uint32_t>(lastRow))
            order.push_back(i);
    const auto position = [&](std::size_t i) { return std::pair(sheet.Cells[i].Row, sheet.Cells[i].Col); };
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return position(a) < position(b); });
    std::vector<std::size_t> kept;
    kept.reserve(order.size());
    for (std::size_t k = 0; k < order.size(); ++k)
        if (k + 1 == order.size() || position(order[k + 1]) != position(order[k]))
            kept.push_back(order[k]);
    return kept;
}

// Fills the table's rows from the cells; returns where text ends (last column, last row, 1-based),
// for trimming the empty tail without another pass over the table.
std::pair<int, int> FillRows(CatalogTable& table, const WorkbookData& data, const std::vector<std::size_t>& order,
                             const text::RegionalFormats& formats)
{
    const WorkbookSheet& sheet = data.Sheet;
    // Catalogues repeat their texts (artists, bitrates): convert each shared string once.
    std::vector<std::optional<std::string>> textCache(data.Strings.size());
    RowCells cells;
    int row = -1;
    int lastTextColumn = 0;
    int lastTextRow = 0;
    for (const std::size_t index : order) {
        const WorkbookCell& cell = sheet.Cells[index];
        if (static_cast<int>(cell.Row) != row) {
            if (row >= 0)
                table.SetRow(row + 1, cells);
            cells.Clear();
            row = static_cast<int>(cell.Row);
        }
        while (cells.Count() <= cell.Col)
            cells.Add({});
        std::string_view text;
        std::string converted;
        if (cell.Kind == WorkbookCellKind::Text && cell.TextIndex < textCache.size()) {
            std::optional<std::string>& cached = textCache[cell.TextIndex];
            if (!cached)
                cached = WorkbookCellText(data.TextOf(cell), formats);
            text = *cached;
        } else {
            converted = WorkbookCellText(data, cell, formats);
            text = converted;
        }
        cells.Add(text);
        if (!text.empty()) {
            lastTextColumn = std::max(lastTextColumn, cell.Col + 1);
            lastTextRow = std::max(lastTextRow, static_cast<int>(cell.Row) + 1);
        }
    }
    if (row >= 0)
        table.SetRow(row + 1, cells);
    return {lastTextColumn, lastTextRow};
}

} // namespace

CatalogTable SheetToTable(const WorkbookData& data, const text::RegionalFormats& formats)
{
    const WorkbookSheet& sheet = data.Sheet;
    const int lastRow = std::max(sheet.LastRow, 0);
    const int lastCol = std::max(sheet.LastCol, 0);
    const int dataColumns = std::min(lastCol + 1, WorkbookColumnCap);

    CatalogTable table;
    table.SetRowCount(lastRow + 2);
    table.SetColCount(dataColumns + 1);
    const auto [lastTextColumn, lastTextRow] =
        FillRows(table, data, CellsInSheetOrder(sheet, lastRow, dataColumns), formats);
    // Notes in sheet column A and sheet row 1 belong to the catalogue's own header and are left out.
    for (const WorkbookNote& note : sheet.Notes)
        if (note.Row > 0 && note.Col > 0 && note.Row <= lastRow && note.Col < dataColumns)
            table.SetComment(note.Col + 1, note.Row + 1, note.Text);

    NumberHeaderAndRows(table);
    TrimTo(table, lastTextColumn, lastTextRow);
    table.SetCell(0, 0, {});
    return table;
}

} // namespace orvantis::catalog
