#pragma once

// Sorting the result table by header clicks: the keys a click sequence leaves, the order of the
// rows under those keys, and the way back to the order the table had before any sort.
// Not thread-safe; it belongs to one table.

#include "core/catalog/CatalogTable.h"

#include <span>
#include <string_view>
#include <vector>

namespace orvantis::catalog {

struct SortKey
{
    int Column = 1; // table column, >= 1
    bool Descending = false;
    friend bool operator==(const SortKey&, const SortKey&) = default;
};

// How two cells of a sort column compare in ascending order (<0, 0, >0): texts that read as
// numbers with the regional separator come first, by value; then the other texts alphabetically
// ignoring case (Cyrillic after Latin, Ё right after Е). Empty cells are not compared here: they
// go last in either direction.
int CompareSortCells(std::string_view a, std::string_view b, char decimalSeparator) noexcept;

// Data rows 1..RowCount-1 in the order the keys give (the first key first); rows equal under every
// key keep the order of rank (rank[r - 1] for table row r; must have RowCount-1 entries).
// Returns table rows: entry i is the row that goes to row i + 1.
std::vector<int> SortedRows(const CatalogTable& table, std::span<const SortKey> keys, std::span<const int> rank,
                            char decimalSeparator);

// The sort state of one table and the unsorted order it can return to.
class RowSorting
{
  public:
    // A new table of dataRows rows: its order is the unsorted one, no keys.
    void Reset(int dataRows);

    // A plain click on a column's header: the only key, ascending; on the only key already: its
    // order is reversed, and a third click returns to the unsorted order. A Shift click (add):
    // appends the column as a further ascending key; on a key already there: reversed, then
    // dropped. Returns the rows in their new order as SortedRows does; the caller moves the
    // table's rows accordingly. Columns outside the table and tables with fewer than two data rows
    // are refused with an empty list and no change.
    std::vector<int> Click(const CatalogTable& table, int column, bool add, char decimalSeparator);

    // The table lost these data rows (table indexes before the removal, ascending).
    void RowsRemoved(std::span<const int> removedRows);
    // The table lost columns: keys on them are dropped, keys right of them renumbered. The rows
    // stay where they are.
    void ColumnsRemoved(std::span<const int> removedColumns);

    const std::vector<SortKey>& Keys() const noexcept { return m_keys; }
    // Rank of each current data row in the unsorted order (entry r - 1 for table row r).
    const std::vector<int>& Ranks() const noexcept { return m_rank; }

  private:
    std::vector<SortKey> m_keys;
    std::vector<int> m_rank;
};

} // namespace orvantis::catalog
