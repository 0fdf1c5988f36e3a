#pragma once

// A plain, dense model of CatalogTable (every cell a std::string, every cell colour stored) and
// a driver that applies the same edits, decoded from bytes, to both: the differential test and
// the table fuzz target use it to check the packed table against the obvious one.

#include "core/catalog/CatalogTable.h"

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvantis::reference {

struct ReferenceTable
{
    ReferenceTable(); // 2 x 2, as CatalogTable

    int Cols = 0;
    int Rows = 0;
    std::vector<std::vector<std::string>> Cells;         // [row][col]
    std::vector<std::vector<catalog::Colour>> Colours;   // [row][col]
    std::map<std::pair<int, int>, std::string> Comments; // (col, row)

    bool Inside(int col, int row) const { return col >= 0 && row >= 0 && col < Cols && row < Rows; }
    void SetColCount(int count);
    void SetRowCount(int count);
    void SetCell(int col, int row, std::string_view text);
    void SetRow(int row, const std::vector<std::string>& texts); // replaces the row
    void SetRowTexts(int row, const std::vector<std::string>& texts);
    void SetRowFrom(int row, const ReferenceTable& source, int sourceRow);
    void SetRowColour(int row, catalog::Colour colour);
    void ClearCells();
    void ClearColumns(int first, int last);
    void RemoveRows(const std::vector<int>& rows);
    void RemoveColumns(const std::vector<int>& cols);
    bool ReorderRows(const std::vector<int>& order);
    void NumberHeaderAndRows();
};

// The first difference between the two (shape, a cell, a comment, a colour), empty when none.
std::string FirstDifference(const catalog::CatalogTable& table, const ReferenceTable& reference);

// Applies edits decoded from bytes to two pairs of tables (a second pair lets copies and
// row-to-row copies between tables take part) and compares after each edit. Returns the first
// difference found, empty when none.
std::string RunTableEdits(std::string_view bytes);

} // namespace orvantis::reference
