#include "core/catalog/CatalogPages.h"

#include "core/catalog/CatalogLabels.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvantis::catalog {

using detail::AppendVarint;
using detail::CellCursor;
using detail::GroupBits;
using detail::Groups;
using detail::KeptMarks;
using detail::Locate;
using detail::LongRow;
using detail::MarkEvery;
using detail::Page;
using detail::PageBits;
using detail::PageRows;
using detail::RecordSpan;

// ---- RowCells ----

void RowCells::AddEncoded(std::string_view cell, bool empty)
{
    if (m_count > 0 && m_count % MarkEvery == 0)
        m_marks.push_back(m_bytes.size());
    m_bytes.append(cell);
    ++m_count;
    if (!empty) {
        m_keptCount = m_count;
        m_keptBytes = m_bytes.size();
    }
}

void RowCells::Add(std::string_view text)
{
    if (m_count > 0 && m_count % MarkEvery == 0)
        m_marks.push_back(m_bytes.size());
    AppendVarint(m_bytes, static_cast<std::uint64_t>(text.size()) << 1);
    m_bytes.append(text);
    ++m_count;
    if (!text.empty()) {
        m_keptCount = m_count;
        m_keptBytes = m_bytes.size();
    }
}

void RowCells::AddNumber(std::uint32_t n)
{
    if (m_count > 0 && m_count % MarkEvery == 0)
        m_marks.push_back(m_bytes.size());
    AppendVarint(m_bytes, (static_cast<std::uint64_t>(n) << 1) | 1);
    ++m_count;
    m_keptCount = m_count;
    m_keptBytes = m_bytes.size();
}

void RowCells::Clear() noexcept
{
    m_bytes.clear();
    m_marks.clear();
    m_count = m_keptCount = 0;
    m_keptBytes = 0;
}

// ---- Reading cells ----

std::string_view CatalogTable::RecordOf(int row) const noexcept
{
    const Page* page = m_pages[static_cast<std::size_t>(row >> PageBits)].get();
    if (page == nullptr)
        return {};
    const RecordSpan span = Locate(*page, row & (PageRows - 1));
    return {page->Bytes.data() + span.CellsBegin, span.End - span.CellsBegin};
}

const std::vector<std::size_t>* CatalogTable::MarksOf(int row) const noexcept
{
    const Page* page = m_pages[static_cast<std::size_t>(row >> PageBits)].get();
    return page == nullptr ? nullptr : page->MarksOf(row & (PageRows - 1));
}

std::string_view CatalogTable::Cell(int col, int row) const
{
    if (!Inside(col, row))
        return {};
    if (row == 0 && ColNumbered(col))
        return m_labels->Text(static_cast<std::uint32_t>(col));
    if (col == 0 && RowNumbered(row))
        return m_labels->Text(static_cast<std::uint32_t>(row));
    const std::string_view cells = RecordOf(row);
    if (cells.empty())
        return {};
    CellCursor cursor(cells);
    std::string_view encoded;
    std::uint64_t prefix = 0;
    for (int k = cursor.Seek(col >= MarkEvery ? MarksOf(row) : nullptr, col); cursor.Next(encoded, prefix); ++k) {
        if (k < col)
            continue;
        if ((prefix & 1) != 0)
            return m_labels->Text(static_cast<std::uint32_t>(prefix >> 1));
        return encoded.substr(encoded.size() - static_cast<std::size_t>(prefix >> 1));
    }
    return {};
}

std::vector<std::string> CatalogTable::RowTexts(int row) const
{
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(m_colCount));
    for (int c = 0; c < m_colCount; ++c)
        texts.emplace_back(Cell(c, row));
    return texts;
}

std::vector<std::string> CatalogTable::ColumnTexts(int col) const
{
    std::vector<std::string> texts;
    texts.reserve(static_cast<std::size_t>(m_rowCount));
    for (int r = 0; r < m_rowCount; ++r)
        texts.emplace_back(Cell(col, r));
    return texts;
}

bool CatalogTable::RowIsEmpty(int row) const
{
    if (row < 0 || row >= m_rowCount)
        return true;
    if (row == 0 && m_numberedColsEnd > 1)
        return false;
    // Records end at their last non-empty cell: anything after cell 0 is text.
    CellCursor cursor(RecordOf(row));
    std::string_view encoded;
    std::uint64_t prefix = 0;
    cursor.Next(encoded, prefix);
    return !cursor.Next(encoded, prefix);
}

int CatalogTable::LastTextColumn(int row) const
{
    if (row < 0 || row >= m_rowCount)
        return -1;
    // Records end at their last non-empty cell, so the last cell stored is the answer.
    CellCursor cursor(RecordOf(row));
    const std::vector<std::size_t>* marks = MarksOf(row);
    int last = cursor.Seek(marks, marks != nullptr ? static_cast<int>(marks->size()) * MarkEvery : 0) - 1;
    std::string_view encoded;
    std::uint64_t prefix = 0;
    while (cursor.Next(encoded, prefix))
        ++last;
    if (row == 0 && m_numberedColsEnd > 1)
        return std::max(last, m_numberedColsEnd - 1); // the header numbers
    if (last < 0 && RowNumbered(row))
        return 0;
    return last;
}

// ---- Writing cells ----

detail::Page& CatalogTable::MutablePage(int row)
{
    PagePtr& page = m_pages[static_cast<std::size_t>(row >> PageBits)];
    if (!page)
        page = std::make_shared<Page>();
    else if (page.use_count() > 1)
        page = std::make_shared<Page>(*page); // shared with a copy: write our own
    return *page;
}

void CatalogTable::StoreRow(int row, const RowCells& cells)
{
    if (cells.m_keptCount > m_colCount) {
        RowCells cut;
        CellCursor cursor(std::string_view(cells.m_bytes).substr(0, cells.m_keptBytes));
        std::string_view encoded;
        std::uint64_t prefix = 0;
        for (int c = 0; c < m_colCount && cursor.Next(encoded, prefix); ++c)
            cut.AddEncoded(encoded, prefix == 0);
        StoreRow(row, cut);
        return;
    }
    if (cells.m_keptCount == 0 && !m_pages[static_cast<std::size_t>(row >> PageBits)])
        return;
    Page& page = MutablePage(row);
    const int i = row & (PageRows - 1);
    const RecordSpan span = Locate(page, i);
    // The record goes straight into the page: a row of millions of cells is not copied twice.
    std::string length; // a varint: fits the short-string buffer
    AppendVarint(length, cells.m_keptBytes);
    page.Bytes.replace(span.Begin, span.End - span.Begin, length);
    page.Bytes.insert(span.Begin + length.size(), cells.m_bytes, 0, cells.m_keptBytes);
    // Rows mostly arrive in order (a file read, a result written): once a page's last row is in,
    // give back the room its doubling growth left, up to a half of the page on short rows.
    if (i == PageRows - 1 && page.Bytes.capacity() > page.Bytes.size() + page.Bytes.size() / 8)
        page.Bytes.shrink_to_fit();
    const std::size_t recordSize = length.size() + cells.m_keptBytes;
    const auto grown = static_cast<std::ptrdiff_t>(recordSize) - static_cast<std::ptrdiff_t>(span.End - span.Begin);
    for (std::size_t g = static_cast<std::size_t>(i >> GroupBits) + 1; g < Groups; ++g)
        page.GroupStart[g] = static_cast<std::size_t>(static_cast<std::ptrdiff_t>(page.GroupStart[g]) + grown);

    const std::size_t markCount = KeptMarks(cells.m_keptCount);
    auto it =
        std::lower_bound(page.Long.begin(), page.Long.end(), i, [](const LongRow& l, int r) { return l.Row < r; });
    const bool present = it != page.Long.end() && it->Row == i;
    if (markCount == 0) {
        if (present)
            page.Long.erase(it);
    } else {
        std::vector<std::size_t> marks(cells.m_marks.begin(),
                                       cells.m_marks.begin() + static_cast<std::ptrdiff_t>(markCount));
        if (present)
            it->Marks = std::move(marks);
        else
            page.Long.insert(it, LongRow{i, std::move(marks)});
    }
    if (page.Bytes.size() == static_cast<std::size_t>(PageRows))
        m_pages[static_cast<std::size_t>(row >> PageBits)].reset(); // every row of the page is empty
}

RowCells CatalogTable::CellsOf(int row) const
{
    RowCells cells;
    CellCursor cursor(RecordOf(row));
    std::string_view encoded;
    std::uint64_t prefix = 0;
    while (cursor.Next(encoded, prefix))
        cells.AddEncoded(encoded, prefix == 0);
    return cells;
}

void CatalogTable::SetCell(int col, int row, std::string_view text)
{
    if (!Inside(col, row))
        return;
    if (col == 0 && RowNumbered(row))
        MaterializeRowNumbers();
    if (row == 0 && ColNumbered(col))
        MaterializeColumnNumbers();
    if (text.empty() && !m_pages[static_cast<std::size_t>(row >> PageBits)])
        return;
    // The text may be a view into this table: it is copied before the page changes.
    RowCells cells;
    CellCursor cursor(RecordOf(row));
    std::string_view encoded;
    std::uint64_t prefix = 0;
    int k = 0;
    for (; cursor.Next(encoded, prefix); ++k) {
        if (k == col)
            cells.Add(text);
        else
            cells.AddEncoded(encoded, prefix == 0);
    }
    for (; k <= col; ++k)
        cells.Add(k == col ? text : std::string_view{});
    StoreRow(row, cells);
}

void CatalogTable::SetRow(int row, const RowCells& cells)
{
    if (row < 0 || row >= m_rowCount)
        return;
    if (RowNumbered(row))
        MaterializeRowNumbers();
    if (row == 0 && m_numberedColsEnd > 1)
        MaterializeColumnNumbers();
    StoreRow(row, cells);
}

void CatalogTable::SetRowFrom(int row, const CatalogTable& source, int sourceRow)
{
    if (row < 0 || row >= m_rowCount)
        return;
    const int n = std::min(m_colCount, source.m_colCount);
    if (n == 0)
        return;
    if (source.m_labels && !m_labels)
        m_labels = source.m_labels; // any pool serves any number
    if (RowNumbered(row))
        MaterializeRowNumbers();
    if (row == 0 && m_numberedColsEnd > 1)
        MaterializeColumnNumbers();

    RowCells cells;
    std::string_view encoded;
    std::uint64_t prefix = 0;
    if (sourceRow >= 0 && sourceRow < source.m_rowCount) {
        CellCursor from(source.RecordOf(sourceRow));
        // Cells this row holds now, counted only if the source row ends early (see below).
        int ownCells = -1;
        for (int c = 0; c < n; ++c) {
            const bool numbered = sourceRow == 0 ? source.ColNumbered(c) : (c == 0 && source.RowNumbered(sourceRow));
            const bool have = from.Next(encoded, prefix);
            if (!have && !numbered && sourceRow > 0) {
                // The rest of the copy is empty cells: they matter only where this row holds
                // cells beyond them to keep. A short row copied into a very wide table then costs
                // its own length, not the table's width.
                if (ownCells < 0) {
                    ownCells = 0;
                    CellCursor own(RecordOf(row));
                    while (own.Next(encoded, prefix))
                        ++ownCells;
                }
                if (ownCells <= n)
                    break;
            }
            if (numbered)
                cells.AddNumber(static_cast<std::uint32_t>(sourceRow == 0 ? c : sourceRow));
            else
                cells.AddEncoded(have ? encoded : std::string_view("\0", 1), !have || prefix == 0);
        }
    } else {
        for (int c = 0; c < n; ++c)
            cells.Add({});
    }
    CellCursor own(RecordOf(row));
    for (int k = 0; own.Next(encoded, prefix); ++k)
        if (k >= n)
            cells.AddEncoded(encoded, prefix == 0);
    StoreRow(row, cells);
}

void CatalogTable::SetRowTexts(int row, const std::vector<std::string>& texts)
{
    if (row < 0 || row >= m_rowCount)
        return;
    const int n = std::min(m_colCount, static_cast<int>(texts.size()));
    if (n == 0)
        return;
    if (RowNumbered(row))
        MaterializeRowNumbers();
    if (row == 0 && m_numberedColsEnd > 1)
        MaterializeColumnNumbers();
    RowCells cells;
    for (int c = 0; c < n; ++c)
        cells.Add(texts[static_cast<std::size_t>(c)]);
    CellCursor own(RecordOf(row));
    std::string_view encoded;
    std::uint64_t prefix = 0;
    for (int k = 0; own.Next(encoded, prefix); ++k)
        if (k >= n)
            cells.AddEncoded(encoded, prefix == 0);
    StoreRow(row, cells);
}

} // namespace orvantis::catalog
