// Edits of a whole table: numbering, clearing, removing and reordering rows and columns.

#include "core/catalog/CatalogLabels.h"
#include "core/catalog/CatalogPages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orvantis::catalog {

using detail::CellArea;
using detail::CellCursor;
using detail::PageBits;
using detail::PageRows;
using detail::PageWriter;

// ---- Whole-table edits ----

const detail::LabelPool& CatalogTable::Labels()
{
    if (!m_labels)
        m_labels = std::make_shared<const detail::LabelPool>();
    return *m_labels;
}

void CatalogTable::RebuildRows(const std::vector<int>& order)
{
    std::vector<PagePtr> pages;
    pages.reserve((order.size() + PageRows - 1) >> PageBits);
    PageWriter writer;
    for (const int from : order) {
        const std::vector<std::size_t>* marks = MarksOf(from);
        writer.Append(RecordOf(from), marks ? marks->data() : nullptr, marks ? marks->size() : 0);
        if (writer.Full())
            pages.push_back(writer.Finish());
    }
    if (order.size() % PageRows != 0)
        pages.push_back(writer.Finish());
    m_pages = std::move(pages);
    m_rowCount = static_cast<int>(order.size());
}

void CatalogTable::MaterializeRowNumbers()
{
    const int end = m_numberedRowsEnd;
    m_numberedRowsEnd = 0;
    if (end <= 1)
        return;
    RewriteRows(true, [end](int row, const CellArea& area, RowCells& out) {
        if (row < 1 || row >= end)
            return false;
        out.AddNumber(static_cast<std::uint32_t>(row));
        CellCursor cursor(area.Cells);
        std::string_view encoded;
        std::uint64_t prefix = 0;
        cursor.Next(encoded, prefix); // the empty cell 0 of a numbered row
        while (cursor.Next(encoded, prefix))
            out.AddEncoded(encoded, prefix == 0);
        return true;
    });
}

void CatalogTable::MaterializeColumnNumbers()
{
    const int end = m_numberedColsEnd;
    m_numberedColsEnd = 0;
    if (end <= 1)
        return;
    RowCells cells;
    CellCursor cursor(RecordOf(0));
    std::string_view encoded;
    std::uint64_t prefix = 0;
    for (int c = 0;; ++c) {
        const bool have = cursor.Next(encoded, prefix);
        if (!have && c >= end)
            break;
        if (c >= 1 && c < end)
            cells.AddNumber(static_cast<std::uint32_t>(c));
        else
            cells.AddEncoded(have ? encoded : std::string_view("\0", 1), !have || prefix == 0);
    }
    StoreRow(0, cells);
}

void CatalogTable::NumberHeaderAndRows()
{
    Labels();
    // Column 0 below the corner and the header row stop holding texts of their own.
    RewriteRows(false, [](int row, const CellArea& area, RowCells& out) {
        CellCursor cursor(area.Cells);
        std::string_view encoded;
        std::uint64_t prefix = 0;
        if (!cursor.Next(encoded, prefix))
            return false;
        if (row == 0)
            return true; // corner emptied, header cells numbered
        if (prefix == 0)
            return false;
        out.Add({});
        while (cursor.Next(encoded, prefix))
            out.AddEncoded(encoded, prefix == 0);
        return true;
    });
    // A table without column 0 (or row 0) has nowhere to show the numbers.
    m_numberedRowsEnd = m_colCount > 0 ? m_rowCount : 0;
    m_numberedColsEnd = m_rowCount > 0 ? m_colCount : 0;
}

void CatalogTable::ClearCells()
{
    std::fill(m_pages.begin(), m_pages.end(), nullptr);
    m_numberedRowsEnd = m_numberedColsEnd = 0;
    m_comments.clear();
    m_cellColours.clear();
    m_rowColours.clear();
}

void CatalogTable::ClearColumns(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, m_colCount - 1);
    if (first > last)
        return;
    if (first == 0)
        m_numberedRowsEnd = 0;
    if (last >= 1 && first < m_numberedColsEnd)
        MaterializeColumnNumbers();
    RewriteRows(false, [first, last](int, const CellArea& area, RowCells& out) {
        CellCursor cursor(area.Cells);
        std::string_view encoded;
        std::uint64_t prefix = 0;
        bool changed = false;
        for (int k = 0; cursor.Next(encoded, prefix); ++k) {
            if (k >= first && k <= last && prefix != 0) {
                out.Add({});
                changed = true;
            } else {
                out.AddEncoded(encoded, prefix == 0);
            }
        }
        return changed;
    });
    const auto inRange = [&](const auto& item) {
        const auto c = static_cast<int>(item.first & 0xFFFFFFFFu);
        return c >= first && c <= last;
    };
    std::erase_if(m_comments, inRange);
    std::erase_if(m_cellColours, inRange);
    SplitRowColours(first, last);
}

namespace {

// Old index -> new index after removing the marked ones; -1 for the removed.
std::vector<int> Compaction(const std::vector<bool>& removed)
{
    std::vector<int> next(removed.size());
    int kept = 0;
    for (std::size_t i = 0; i < next.size(); ++i)
        next[i] = removed[i] ? -1 : kept++;
    return next;
}

// Marks the valid indices of `indices` in a mask of `count`; false when none is valid.
bool MarkIndices(const std::vector<int>& indices, int count, std::vector<bool>& mask)
{
    mask.assign(static_cast<std::size_t>(count), false);
    bool any = false;
    for (const int i : indices) {
        if (i >= 0 && i < count) {
            mask[static_cast<std::size_t>(i)] = true;
            any = true;
        }
    }
    return any;
}

std::vector<int> Range(int first, int last)
{
    std::vector<int> indices;
    for (int i = first; i <= last; ++i)
        indices.push_back(i);
    return indices;
}

// Index after an edit; null means "unchanged".
int Moved(const std::vector<int>* map, std::uint64_t index)
{
    if (map == nullptr)
        return static_cast<int>(index);
    return index < map->size() ? (*map)[static_cast<std::size_t>(index)] : -1;
}

template <typename Map> Map Remapped(Map& map, const std::vector<int>* newCol, const std::vector<int>* newRow)
{
    Map moved;
    for (auto& [key, value] : map) {
        const int col = Moved(newCol, key & 0xFFFFFFFFu);
        const int row = Moved(newRow, key >> 32);
        if (col < 0 || row < 0)
            continue;
        const std::uint64_t to =
            (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) | static_cast<std::uint32_t>(col);
        moved.emplace(to, std::move(value));
    }
    return moved;
}

} // namespace

void CatalogTable::RemapProperties(const std::vector<int>& newCol, const std::vector<int>& newRow)
{
    const std::vector<int>* cols = newCol.empty() ? nullptr : &newCol;
    const std::vector<int>* rows = newRow.empty() ? nullptr : &newRow;
    if (!m_comments.empty())
        m_comments = Remapped(m_comments, cols, rows);
    if (!m_cellColours.empty())
        m_cellColours = Remapped(m_cellColours, cols, rows);
    std::unordered_map<int, RowColour> rowColours;
    for (const auto& [row, span] : m_rowColours) {
        const int to = Moved(rows, static_cast<std::uint64_t>(row));
        if (to < 0)
            continue;
        RowColour moved = span;
        if (cols != nullptr) {
            // The columns of the span that stay form one run again.
            moved.First = moved.End = -1;
            for (int c = span.First; c < span.End; ++c) {
                const int n = Moved(cols, static_cast<std::uint64_t>(c));
                if (n < 0)
                    continue;
                if (moved.First < 0)
                    moved.First = n;
                moved.End = n + 1;
            }
            if (moved.First < 0)
                continue;
        }
        rowColours.emplace(to, moved);
    }
    m_rowColours = std::move(rowColours);
}

void CatalogTable::RemoveRows(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, m_rowCount - 1);
    if (first <= last)
        RemoveRows(Range(first, last));
}

void CatalogTable::RemoveRows(const std::vector<int>& rows)
{
    std::vector<bool> removed;
    if (!MarkIndices(rows, m_rowCount, removed))
        return;
    if (removed[0])
        m_numberedColsEnd = 0; // the header row goes, and its numbers with it
    MaterializeRowNumbers();   // the numbers move with their rows
    std::vector<int> order;
    for (std::size_t r = 0; r < removed.size(); ++r)
        if (!removed[r])
            order.push_back(static_cast<int>(r));
    RebuildRows(order);
    RemapProperties({}, Compaction(removed));
}

void CatalogTable::RemoveColumns(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, m_colCount - 1);
    if (first <= last)
        RemoveColumns(Range(first, last));
}

void CatalogTable::RemoveColumns(const std::vector<int>& cols)
{
    std::vector<bool> removed;
    if (!MarkIndices(cols, m_colCount, removed))
        return;
    if (removed[0])
        m_numberedRowsEnd = 0; // the row-number column goes, and its numbers with it
    MaterializeColumnNumbers();
    RewriteRows(false, [&removed](int, const CellArea& area, RowCells& out) {
        CellCursor cursor(area.Cells);
        std::string_view encoded;
        std::uint64_t prefix = 0;
        bool changed = false;
        for (std::size_t k = 0; cursor.Next(encoded, prefix); ++k) {
            if (k < removed.size() && removed[k])
                changed = true;
            else
                out.AddEncoded(encoded, prefix == 0);
        }
        return changed;
    });
    const std::vector<int> newCol = Compaction(removed);
    m_colCount = static_cast<int>(std::count_if(newCol.begin(), newCol.end(), [](int i) { return i >= 0; }));
    RemapProperties(newCol, {});
}

bool CatalogTable::ReorderRows(const std::vector<int>& order)
{
    if (order.size() != static_cast<std::size_t>(m_rowCount))
        return false;
    std::vector<int> newRow(order.size(), -1);
    for (std::size_t r = 0; r < order.size(); ++r) {
        const int from = order[r];
        if (from < 0 || from >= m_rowCount || newRow[static_cast<std::size_t>(from)] >= 0)
            return false;
        newRow[static_cast<std::size_t>(from)] = static_cast<int>(r);
    }
    if (!order.empty() && order[0] != 0)
        MaterializeColumnNumbers(); // the header row moves, its numbers with it
    MaterializeRowNumbers();
    RebuildRows(order);
    RemapProperties({}, newRow);
    return true;
}

} // namespace orvantis::catalog
