#include "core/catalog/CatalogTable.h"

#include "core/catalog/CatalogLabels.h"
#include "core/catalog/CatalogPages.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

namespace orvantis::catalog {

using detail::CellArea;
using detail::CellCursor;
using detail::LongRow;
using detail::Page;
using detail::PageBits;
using detail::PageRows;
using detail::PageWriter;
using detail::ReadVarint;

// ---- CatalogTable: shape ----

CatalogTable::CatalogTable()
{
    SetColCount(2);
    SetRowCount(2);
}

CatalogTable::CatalogTable(const CatalogTable& other) = default;

CatalogTable& CatalogTable::operator=(const CatalogTable& other)
{
    if (this != &other) {
        CatalogTable copy(other);
        *this = std::move(copy);
    }
    return *this;
}

CatalogTable::CatalogTable(CatalogTable&&) noexcept = default;
CatalogTable& CatalogTable::operator=(CatalogTable&&) noexcept = default;
CatalogTable::~CatalogTable() = default;

void CatalogTable::SetColCount(int count)
{
    count = std::max(count, 0);
    if (count < m_colCount) {
        // Rows wider than the new count lose their cells beyond it.
        RewriteRows(false, [count](int, const CellArea& area, RowCells& out) {
            std::string_view encoded;
            std::uint64_t prefix = 0;
            CellCursor probe(area.Cells);
            for (int k = probe.Seek(area.Marks, count); k < count && probe.Next(encoded, prefix); ++k) {
            }
            if (probe.Position() >= area.Cells.size())
                return false;
            CellCursor copy(area.Cells);
            for (int c = 0; c < count && copy.Next(encoded, prefix); ++c)
                out.AddEncoded(encoded, prefix == 0);
            return true;
        });
        std::erase_if(m_comments,
                      [&](const auto& item) { return static_cast<int>(item.first & 0xFFFFFFFFu) >= count; });
        std::erase_if(m_cellColours,
                      [&](const auto& item) { return static_cast<int>(item.first & 0xFFFFFFFFu) >= count; });
        for (auto it = m_rowColours.begin(); it != m_rowColours.end();) {
            it->second.End = std::min(it->second.End, count);
            it = it->second.First >= it->second.End ? m_rowColours.erase(it) : std::next(it);
        }
        m_numberedColsEnd = std::min(m_numberedColsEnd, count);
        if (count == 0)
            m_numberedRowsEnd = 0; // column 0 is gone with its numbers
    }
    m_colCount = count;
}

void CatalogTable::SetRowCount(int count)
{
    count = std::max(count, 0);
    if (count < m_rowCount) {
        // The last page keeps its rows below the new count only.
        const int inLastPage = count & (PageRows - 1);
        if (inLastPage != 0 && m_pages[static_cast<std::size_t>(count >> PageBits)]) {
            const Page& page = *m_pages[static_cast<std::size_t>(count >> PageBits)];
            PageWriter writer;
            std::size_t pos = 0;
            for (int i = 0; i < PageRows; ++i) {
                const std::uint64_t length = ReadVarint(page.Bytes.data(), pos);
                const std::string_view cells(page.Bytes.data() + pos, static_cast<std::size_t>(length));
                pos += static_cast<std::size_t>(length);
                const std::vector<std::size_t>* marks = i < inLastPage ? page.MarksOf(i) : nullptr;
                if (i < inLastPage)
                    writer.Append(cells, marks ? marks->data() : nullptr, marks ? marks->size() : 0);
                else
                    writer.AppendEmpty();
            }
            m_pages[static_cast<std::size_t>(count >> PageBits)] = writer.Finish();
        }
        std::erase_if(m_comments, [&](const auto& item) { return static_cast<int>(item.first >> 32) >= count; });
        m_cellColours.erase(m_cellColours.lower_bound(Key(0, count)), m_cellColours.end());
        std::erase_if(m_rowColours, [&](const auto& item) { return item.first >= count; });
        m_numberedRowsEnd = std::min(m_numberedRowsEnd, count);
        if (count == 0)
            m_numberedColsEnd = 0; // row 0 is gone with its numbers
    }
    m_pages.resize(static_cast<std::size_t>((count + PageRows - 1) >> PageBits));
    m_rowCount = count;
}

// ---- Comments and colours ----

bool CatalogTable::HasComment(int col, int row) const
{
    return m_comments.find(Key(col, row)) != m_comments.end();
}

std::string_view CatalogTable::Comment(int col, int row) const
{
    const auto it = m_comments.find(Key(col, row));
    return it == m_comments.end() ? std::string_view{} : std::string_view(it->second);
}

void CatalogTable::SetComment(int col, int row, std::string_view text)
{
    if (Inside(col, row))
        m_comments[Key(col, row)] = std::string(text);
}

void CatalogTable::RemoveComment(int col, int row)
{
    m_comments.erase(Key(col, row));
}

Colour CatalogTable::CellColour(int col, int row) const
{
    const auto own = m_cellColours.find(Key(col, row));
    if (own != m_cellColours.end())
        return own->second;
    const auto rowColour = m_rowColours.find(row);
    if (rowColour != m_rowColours.end() && col >= rowColour->second.First && col < rowColour->second.End)
        return rowColour->second.Value;
    return NoColour;
}

void CatalogTable::SetCellColour(int col, int row, Colour colour)
{
    if (!Inside(col, row))
        return;
    const auto rowColour = m_rowColours.find(row);
    const bool underRowColour =
        rowColour != m_rowColours.end() && col >= rowColour->second.First && col < rowColour->second.End;
    if (colour == NoColour && !underRowColour)
        m_cellColours.erase(Key(col, row));
    else
        m_cellColours[Key(col, row)] = colour; // NoColour here hides the row's colour
}

void CatalogTable::SetRowColour(int row, Colour colour)
{
    if (row < 0 || row >= m_rowCount)
        return;
    m_cellColours.erase(m_cellColours.lower_bound(Key(1, row)), m_cellColours.lower_bound(Key(0, row + 1)));
    // A span that reaches column 0 (moved there by removing columns) leaves column 0 its colour.
    const auto old = m_rowColours.find(row);
    if (old != m_rowColours.end() && old->second.First == 0)
        m_cellColours.emplace(Key(0, row), old->second.Value);
    if (colour == NoColour || m_colCount < 2)
        m_rowColours.erase(row);
    else
        m_rowColours[row] = RowColour{colour, 1, m_colCount};
}

// Cuts columns first..last out of the rows' colour spans; a span cut in two keeps its left part
// and gives the cells of its right part their own colour.
void CatalogTable::SplitRowColours(int first, int last)
{
    for (auto it = m_rowColours.begin(); it != m_rowColours.end();) {
        RowColour& span = it->second;
        if (span.End <= first || span.First > last) {
            ++it;
            continue;
        }
        const int rightFirst = std::max(last + 1, span.First);
        if (span.First < first) {
            for (int c = rightFirst; c < span.End; ++c)
                m_cellColours.emplace(Key(c, it->first), span.Value);
            span.End = first;
            ++it;
        } else if (rightFirst < span.End) {
            span.First = rightFirst;
            ++it;
        } else {
            it = m_rowColours.erase(it);
        }
    }
}

std::size_t CatalogTable::MemoryUsage() const noexcept
{
    std::size_t bytes = sizeof(*this) + m_pages.capacity() * sizeof(PagePtr);
    for (const PagePtr& page : m_pages) {
        if (!page)
            continue;
        bytes += sizeof(Page) + 16 + page->Bytes.capacity() + page->Long.capacity() * sizeof(LongRow);
        for (const LongRow& row : page->Long)
            bytes += row.Marks.capacity() * sizeof(std::size_t);
    }
    if (m_labels)
        bytes += m_labels->MemoryUsage();
    for (const auto& item : m_comments)
        bytes += sizeof(item) + item.second.capacity() + 16;
    bytes += m_cellColours.size() * (sizeof(std::uint64_t) + sizeof(Colour) + 40);
    bytes += m_rowColours.size() * (sizeof(int) + sizeof(RowColour) + 24);
    return bytes;
}

void ClearGrid(CatalogTable& table)
{
    table.ClearCells();
    table.SetColCount(2);
    table.SetRowCount(2);
}

void NumberHeaderAndRows(CatalogTable& table)
{
    table.NumberHeaderAndRows();
}

} // namespace orvantis::catalog
