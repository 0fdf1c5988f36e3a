#pragma once

// Turning one workbook sheet into a catalogue table, the way a side of the program shows it:
// cell texts in the user's regional formats, at most 20 data columns, notes as comments, the
// numbered header row and row-number column, trailing empty columns and rows removed.

#include "core/catalog/CatalogTable.h"
#include "core/formats/xls/WorkbookReader.h"
#include "core/text/RegionalFormats.h"

#include <string>
#include <string_view>

namespace orvantis::catalog {

// Data columns a workbook sheet can fill (sheet columns A..T).
inline constexpr int WorkbookColumnCap = 20;

// A cell's value as text: numbers in the shortest decimal form with up to 15 significant digits
// and the regional decimal separator, texts as stored, "TRUE"/"FALSE", and "#NULL!", "#DIV/0!",
// "#VALUE!", "#REF!", "#NAME?", "#NUM!", "N/A" for errors. text is the cell's text (Text cells).
std::string WorkbookValueText(const WorkbookCell& cell, std::string_view text, char decimalSeparator);

// The table text of a cell whose value text is valueText: line feeds removed; then, if the rest
// reads as a regional number v (other than -999999999), 0 < v < 1 becomes the time of day in the
// long time format and 35000 < v < 40000 the date of day v (day 0 = 30 December 1899) in the
// short date format; everything else stays as it is. Texts that look like numbers are treated
// the same way.
std::string WorkbookCellText(std::string_view valueText, const text::RegionalFormats& formats);

inline std::string WorkbookCellText(const WorkbookData& data, const WorkbookCell& cell,
                                    const text::RegionalFormats& formats)
{
    return WorkbookCellText(WorkbookValueText(cell, data.TextOf(cell), formats.DecimalSeparator), formats);
}

// Removes trailing columns whose cells below the header row are all empty, then trailing rows
// whose cells right of the row-number column are all empty. A table without any data text keeps
// its shape; leading empty rows and columns stay.
void TrimEmptyTail(CatalogTable& table);

// A new table from data.Sheet: one table row per sheet row up to the last used one, one table
// column per sheet column up to the last used one (at most WorkbookColumnCap), notes of cells
// inside that block as comments except those in sheet column A and sheet row 1, numbered header
// and row column, then TrimEmptyTail.
CatalogTable SheetToTable(const WorkbookData& data, const text::RegionalFormats& formats);

} // namespace orvantis::catalog
