#include "core/catalog/CatalogTable.h"

#include "core/catalog/CatalogLabels.h"

#include <algorithm>
#include <array>
#include <limits>

namespace orvantis::catalog {

// Layout. Rows live in pages of 64; a page holds the 64 records back to back, and the offsets of
// records 0, 8, 16, ... so that finding a row skips at most 7 records. A record is the byte length
// of its cells followed by the cells; a cell is a varint prefix v followed, for even v, by v / 2
// bytes of text; an odd v stands for the decimal text of v / 2, served by the label pool. Records
// end at their last non-empty cell. Rows of more than 64 cells keep the offset of every 64th cell
// beside the page, so that reading any cell of a long row skips at most 63 cells.
namespace detail {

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

} // namespace detail

namespace {

using detail::GroupBits;
using detail::GroupRows;
using detail::Groups;
using detail::LongRow;
using detail::MarkEvery;
using detail::Page;
using detail::PageBits;
using detail::PageRows;

void AppendVarint(std::string& out, std::uint64_t v)
{
    while (v >= 0x80) {
        out.push_back(static_cast<char>((v & 0x7F) | 0x80));
        v >>= 7;
    }
    out.push_back(static_cast<char>(v));
}

std::uint64_t ReadVarint(const char* base, std::size_t& pos) noexcept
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

RecordSpan Locate(const Page& page, int i) noexcept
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

void AppendRecord(Page& page, int i, std::string_view cells, const std::size_t* marks, std::size_t markCount)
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

std::size_t KeptMarks(int keptCount) noexcept
{
    return keptCount > 0 ? static_cast<std::size_t>((keptCount - 1) / MarkEvery) : 0;
}

} // namespace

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

void CatalogTable::ReserveText(std::size_t bytes)
{
    (void)bytes;
}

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

// ---- Whole-table edits ----

const detail::LabelPool& CatalogTable::Labels()
{
    if (!m_labels)
        m_labels = std::make_shared<const detail::LabelPool>();
    return *m_labels;
}

// Runs transform(row, cells, out) over the rows of every page (of empty pages too when asked);
// where it returns true, out replaces the row. Pages are rebuilt once each.
template <typename F> void CatalogTable::RewriteRows(bool visitEmptyPages, F transform)
{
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
