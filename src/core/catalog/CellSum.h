#pragma once

// The sum of selected result cells as the result page shows it: numbers read with the regional
// decimal separator, then converted by the unit selector (1:1, Mb -> Gb, Mb -> b, b -> Mb,
// b -> Gb). Pure functions; the table is only read.

#include "core/catalog/CatalogTable.h"
#include "core/text/RegionalFormats.h"

#include <string>
#include <string_view>
#include <vector>

namespace orvantis::catalog {

// Table coordinates, inclusive; cells outside the table are skipped.
struct CellBlock
{
    int FirstCol = 1;
    int LastCol = 1;
    int FirstRow = 1;
    int LastRow = 1;
};

// Entries of the unit selector, in its order.
enum class SumMode
{
    Plain = 0,     // "1:1"
    MbToGb = 1,    // "Mb -> Gb"
    MbToBytes = 2, // "Mb -> b"
    BytesToMb = 3, // "b -> Mb"
    BytesToGb = 4, // "b - > Gb"
};

// The unit label beside the sum: "1:1", "Gb", "b", "Mb", "Gb"; "1:1" for an unknown mode.
std::string_view SumUnit(int mode) noexcept;

// Adds every cell of the blocks once (a cell in two blocks counts once), column by column. A cell
// counts as its text with blanks trimmed read as a number with decimalSeparator, or 0 when it
// does not read ("700 Mb", a title).
double SumCells(const CatalogTable& table, const std::vector<CellBlock>& blocks, char decimalSeparator);

// The sum field's text: mode 0 (or unknown) up to 15 significant digits with the regional
// separator; modes 1-4 the converted value rounded to 4 decimals (halves to even), then shown
// with exactly 2 decimals, a comma and no grouping.
std::string FormatSum(double sum, int mode, char decimalSeparator);

// What SummEdit and lbMeasure show for the blocks.
struct ShownSum
{
    std::string Text;
    std::string_view Unit;
};
ShownSum SumSelectedCells(const CatalogTable& table, const std::vector<CellBlock>& blocks, int mode,
                          const text::RegionalFormats& formats);

} // namespace orvantis::catalog
