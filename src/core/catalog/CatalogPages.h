#pragma once

// How a CatalogTable stores its rows: the page layout, shared by the table's own sources only.
//
// Layout. Rows live in pages of 64; a page holds the 64 records back to back, and the offsets of
// records 0, 8, 16, ... so that finding a row skips at most 7 records. A record is the byte length
// of its cells followed by the cells; a cell is a varint prefix v followed, for even v, by v / 2
// bytes of text; an odd v stands for the decimal text of v / 2, served by the label pool. Records
// end at their last non-empty cell. Rows of more than 64 cells keep the offset of every 64th cell
// beside the page, so that reading any cell of a long row skips at most 63 cells.

#include "core/catalog/CatalogTable.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace orvantis::catalog::detail {

constexpr int PageBits = 6;
constexpr int PageRows = 1 << PageBits;
constexpr int GroupBits = 3;
constexpr int GroupRows = 1 << GroupBits;
constexpr int Groups = PageRows / GroupRows;
constexpr int MarkEvery = 64;

struct LongRow
{
    int Row = 0;                    // within the page
    std::vector<std::size_t> Marks; // Marks[k]: offset of cell 64 (k + 1) from the start of the cells
};

struct Page
{
    std::string Bytes;
    std::array<std::size_t, Groups> GroupStart{};
    std::vector<LongRow> Long; // sorted by Row

    Page()
    {
        Bytes.assign(PageRows, '\0');
        for (int g = 0; g < Groups; ++g)
            GroupStart[static_cast<std::size_t>(g)] = static_cast<std::size_t>(g) * GroupRows;
    }

    const std::vector<std::size_t>* MarksOf(int row) const noexcept
    {
        if (Long.empty())
            return nullptr;
        const auto it =
            std::lower_bound(Long.begin(), Long.end(), row, [](const LongRow& l, int r) { return l.Row < r; });
        return it != Long.end() && it->Row == row ? &it->Marks : nullptr;
    }
};

inline void AppendVarint(std::string& out, std::uint64_t v)
{
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

inline std::uint64_t ReadVarint(const char* base, std::size_t& pos) noexcept
{
    std::uint64_t v = 0;
    unsigned shift = 0;
    while (true) {
        const auto byte = static_cast<unsigned char>(base[pos++]);
        v |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0)
            return v;
        shift += 7;
    }
}

// The cells of one record, with its marks when it is long.
struct CellArea
{
    std::string_view Cells;
    const std::vector<std::size_t>* Marks = nullptr;
};

// Position of record i of a page: [begin, end) of the record and where its cells start.
struct RecordSpan
{
    std::size_t Begin = 0;
    std::size_t CellsBegin = 0;
    std::size_t End = 0;
};

inline RecordSpan Locate(const Page& page, int i) noexcept
{
    const char* base = page.Bytes.data();
    std::size_t pos = page.GroupStart[static_cast<std::size_t>(i >> GroupBits)];
    for (int k = i & (GroupRows - 1); k > 0; --k) {
        const std::uint64_t length = ReadVarint(base, pos);
        pos += static_cast<std::size_t>(length);
    }
    RecordSpan span;
    span.Begin = pos;
    const std::uint64_t length = ReadVarint(base, pos);
    span.CellsBegin = pos;
    span.End = pos + static_cast<std::size_t>(length);
    return span;
}

// Walks the cells of a record; each step yields the encoded cell and its prefix.
class CellCursor
{
  public:
    explicit CellCursor(std::string_view cells) : m_cells(cells) {}

    bool Next(std::string_view& encoded, std::uint64_t& prefix) noexcept
    {
        if (m_pos >= m_cells.size())
            return false;
        const std::size_t start = m_pos;
        prefix = ReadVarint(m_cells.data(), m_pos);
        if ((prefix & 1) == 0)
            m_pos += static_cast<std::size_t>(prefix >> 1);
        encoded = m_cells.substr(start, m_pos - start);
        return true;
    }
    // Moves to cell `index` of a long row, using its marks; returns the index reached.
    int Seek(const std::vector<std::size_t>* marks, int index) noexcept
    {
        if (marks == nullptr || index < MarkEvery)
            return 0;
        const std::size_t k = std::min(static_cast<std::size_t>(index / MarkEvery), marks->size());
        if (k == 0)
            return 0;
        m_pos = (*marks)[k - 1];
        return static_cast<int>(k) * MarkEvery;
    }
    std::size_t Position() const noexcept { return m_pos; }

  private:
    std::string_view m_cells;
    std::size_t m_pos = 0;
};

inline void AppendRecord(Page& page, int i, std::string_view cells, const std::size_t* marks, std::size_t markCount)
{
    if ((i & (GroupRows - 1)) == 0)
        page.GroupStart[static_cast<std::size_t>(i >> GroupBits)] = page.Bytes.size();
    AppendVarint(page.Bytes, cells.size());
    page.Bytes.append(cells);
    if (markCount > 0)
        page.Long.push_back(LongRow{i, std::vector<std::size_t>(marks, marks + markCount)});
}

// Builds pages record by record, in row order.
class PageWriter
{
  public:
    void Append(std::string_view cells, const std::size_t* marks, std::size_t markCount)
    {
        if (m_next == 0) {
            m_page = std::make_shared<Page>();
            m_page->Bytes.clear();
            m_empty = true;
        }
        AppendRecord(*m_page, m_next, cells, marks, markCount);
        m_empty = m_empty && cells.empty();
        ++m_next;
    }
    void AppendEmpty() { Append({}, nullptr, 0); }
    // The page when all 64 records are in (the rest filled with empty ones), null when all empty.
    std::shared_ptr<Page> Finish()
    {
        if (m_next == 0)
            return nullptr;
        while (m_next < PageRows)
            AppendEmpty();
        m_next = 0;
        m_page->Bytes.shrink_to_fit();
        return m_empty ? nullptr : std::move(m_page);
    }
    bool Full() const noexcept { return m_next == PageRows; }

  private:
    std::shared_ptr<Page> m_page;
    int m_next = 0;
    bool m_empty = true;
};

inline std::size_t KeptMarks(int keptCount) noexcept
{
    return keptCount > 0 ? static_cast<std::size_t>((keptCount - 1) / MarkEvery) : 0;
}

} // namespace orvantis::catalog::detail

namespace orvantis::catalog {

// Runs transform(row, cells, out) over the rows of every page (of empty pages too when asked);
// where it returns true, out replaces the row. Pages are rebuilt once each.
template <typename F> void CatalogTable::RewriteRows(bool visitEmptyPages, F transform)
{
    using namespace detail;
    RowCells out;
    for (std::size_t p = 0; p < m_pages.size(); ++p) {
        const Page* page = m_pages[p].get();
        if (page == nullptr && !visitEmptyPages)
            continue;
        const int firstRow = static_cast<int>(p) << PageBits;
        PageWriter writer;
        bool changed = false;
        std::size_t pos = 0;
        for (int i = 0; i < PageRows; ++i) {
            CellArea area;
            if (page != nullptr) {
                const std::uint64_t length = ReadVarint(page->Bytes.data(), pos);
                area.Cells = std::string_view(page->Bytes.data() + pos, static_cast<std::size_t>(length));
                area.Marks = page->MarksOf(i);
                pos += static_cast<std::size_t>(length);
            }
            out.Clear();
            if (firstRow + i < m_rowCount && transform(firstRow + i, static_cast<const CellArea&>(area), out)) {
                changed = true;
                const std::string_view kept = std::string_view(out.m_bytes).substr(0, out.m_keptBytes);
                writer.Append(kept, out.m_marks.data(), KeptMarks(out.m_keptCount));
            } else {
                writer.Append(area.Cells, area.Marks ? area.Marks->data() : nullptr,
                              area.Marks ? area.Marks->size() : 0);
            }
        }
        if (changed)
            m_pages[p] = writer.Finish();
    }
}

} // namespace orvantis::catalog
