#pragma once

// Writing the result table as an Excel 97 (BIFF8) workbook: one sheet "Result" with number,
// integer and text cells, notes, solid fills from the Excel 97 palette, thin borders, left
// alignment and column widths fitted to the texts.

#include "core/Result.h"
#include "core/catalog/CatalogTable.h"
#include "core/text/RegionalFormats.h"

#include <array>
#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace orvantis::catalog {

// Largest sheet an Excel 97 workbook holds.
inline constexpr int WorkbookMaxRows = 65536;
inline constexpr int WorkbookMaxColumns = 256;
// Most characters a cell of either workbook format holds.
inline constexpr std::size_t WorkbookMaxCellChars = 32767;

// The first cell, in row order, whose text is longer than WorkbookMaxCellChars: " column, row"
// (1-based, as the table counts) for the user's message; empty when every text fits.
std::string FirstCellTooLong(const CatalogTable& table);

// The Excel 97 default palette, entries 8..63, as 0xRRGGBB.
extern const std::array<Colour, 56> Excel97Palette;

// The palette entry (8..63) nearest to colour by the sum of the absolute differences of red,
// green and blue; the lowest entry wins a tie. NoColour gives white (9).
int NearestPaletteIndex(Colour colour) noexcept;

// Width in 1/256 of the width of the digit zero in the default font (Arial 10) that shows text
// in one line. Approximated from Arial's advance widths per character, plus a small margin,
// capped at 255 characters.
int ColumnWidthFor(std::string_view text) noexcept;

// What a result cell's text is written as, in both workbook formats: a text that reads as a
// regional number other than -99999 is a number, else one that reads as a 32-bit integer (decimal
// or "$" hexadecimal) other than -99999 an integer, an empty text a formatted blank, any other
// text a text cell.
struct ResultCellValue
{
    enum class Kind
    {
        Number,
        Integer,
        Blank,
        Text,
    } Kind = Kind::Text;
    double Number = 0; // Number and Integer
};
ResultCellValue ClassifyResultCell(std::string_view text, const text::RegionalFormats& formats) noexcept;

// The "Workbook" stream (records only, no container) for table rows 1.. and columns 1..; table
// cell (1, 1) becomes A1. The table must fit in WorkbookMaxRows x WorkbookMaxColumns and its
// texts in WorkbookMaxCellChars.
// A text that reads as a regional number other than -99999 becomes a number cell, else one that
// reads as a 32-bit integer (decimal or "$" hexadecimal) other than -99999 an integer cell,
// an empty text a formatted blank cell, any other text a text cell.
std::string BuildResultWorkbookStream(const CatalogTable& table, const text::RegionalFormats& formats);

// One sheet "Result" with number/integer/text cells, notes, palette fills, thin borders, left
// alignment and fitted column widths, written to a temporary file in the target's folder and
// renamed over the target only when complete. A text longer than a cell holds fails with a message
// naming the cell, as in the .xlsx writer. Error::Detail is the user's message (Windows-1251).
[[nodiscard]] Result<Done> WriteResultXls(const CatalogTable& table, const std::filesystem::path& path,
                                          const text::RegionalFormats& formats);

} // namespace orvantis::catalog
