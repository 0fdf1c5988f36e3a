#pragma once

// Cell notes of a written workbook: the NOTE records and the drawing objects (shapes, OBJ and
// TXO records) that Excel shows them with. Internal to the result writer.

#include "core/catalog/CatalogTable.h"
#include "core/formats/xls/Biff8Records.h"

#include <string_view>
#include <vector>

namespace orvantis::catalog::detail {

struct PlacedNote
{
    unsigned Row = 0; // 0-based sheet cell
    unsigned Col = 0;
    std::string_view Text; // Windows-1251, owned by the table
};

// The comments of data cells (column and row >= 1) with text, row by row.
std::vector<PlacedNote> NotesOf(const CatalogTable& table);

// The drawing group of the workbook globals for one sheet with noteCount notes (noteCount > 0).
void AddDrawingGroup(biff::RecordStream& out, std::size_t noteCount);

// The sheet's note objects and NOTE records; nothing when there are no notes.
void AddNotes(biff::RecordStream& out, const std::vector<PlacedNote>& notes);

} // namespace orvantis::catalog::detail
