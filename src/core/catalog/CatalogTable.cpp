#include "core/catalog/CatalogTable.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace orvantis::catalog {

// Handle layout. 0 is the empty text.
//  inline:  bit 63 set, bits 56..58 the length (0..7), bytes 0..6 the text.
//  arena:   bit 63 clear; bits 36..62 chunk index, bits 14..35 offset in the chunk,
//           bits 0..13 length; length LongLength means "the whole (dedicated) chunk".
// Inline texts are read back straight from the handle's bytes.
static_assert(std::endian::native == std::endian::little);

namespace {
constexpr std::uint64_t InlineFlag = 1ull << 63;
constexpr std::size_t InlineMax = 7;
constexpr std::size_t ChunkSize = std::size_t{1} << 22; // 4 MiB: offsets fit 22 bits
constexpr std::uint64_t LongLength = 0x3FFF;
constexpr std::size_t MaxChunks = std::size_t{1} << 27;
} // namespace

struct CatalogTable::Arena
{
    struct Chunk
    {
        std::unique_ptr<char[]> Data;
        std::size_t Size = 0; // bytes used
        std::size_t Capacity = 0;
    };
    std::vector<Chunk> Chunks;
    std::size_t Bytes = 0;

    Arena() = default;
    Arena(const Arena& other) : Bytes(other.Bytes)
    {
        Chunks.reserve(other.Chunks.size());
        for (const Chunk& chunk : other.Chunks) {
            Chunk copy;
            copy.Capacity = chunk.Size; // copies are packed; new texts go to a fresh chunk
            copy.Size = chunk.Size;
            copy.Data = std::make_unique_for_overwrite<char[]>(std::max<std::size_t>(chunk.Size, 1));
            std::memcpy(copy.Data.get(), chunk.Data.get(), chunk.Size);
            Chunks.push_back(std::move(copy));
        }
    }

    // Returns (chunk, offset) of a fresh copy of text.
    std::pair<std::size_t, std::size_t> Add(std::string_view text, bool dedicated)
    {
        if (Chunks.size() >= MaxChunks)
            throw std::bad_alloc();
        if (dedicated) {
            Chunk chunk;
            chunk.Capacity = chunk.Size = text.size();
            chunk.Data = std::make_unique_for_overwrite<char[]>(text.size());
            std::memcpy(chunk.Data.get(), text.data(), text.size());
            Chunks.push_back(std::move(chunk));
            Bytes += text.size();
            return {Chunks.size() - 1, 0};
        }
        if (Chunks.empty() || Chunks.back().Capacity - Chunks.back().Size < text.size() ||
            Chunks.back().Capacity == Chunks.back().Size) {
            Chunk chunk;
            chunk.Capacity = ChunkSize;
            chunk.Data = std::make_unique_for_overwrite<char[]>(ChunkSize);
            Chunks.push_back(std::move(chunk));
        }
        Chunk& chunk = Chunks.back();
        const std::size_t offset = chunk.Size;
        std::memcpy(chunk.Data.get() + offset, text.data(), text.size());
        chunk.Size += text.size();
        Bytes += text.size();
        return {Chunks.size() - 1, offset};
    }
};

CatalogTable::CatalogTable() : m_arena(std::make_unique<Arena>())
{
    SetColCount(2);
    SetRowCount(2);
}

CatalogTable::CatalogTable(const CatalogTable& other)
    : m_columns(other.m_columns), m_rowCount(other.m_rowCount), m_arena(std::make_unique<Arena>(*other.m_arena)),
      m_comments(other.m_comments), m_colours(other.m_colours)
{}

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
    const auto n = static_cast<std::size_t>(count);
    if (n < m_columns.size()) {
        std::erase_if(m_comments,
                      [&](const auto& item) { return static_cast<int>(item.first & 0xFFFFFFFFu) >= count; });
        std::erase_if(m_colours, [&](const auto& item) { return static_cast<int>(item.first & 0xFFFFFFFFu) >= count; });
        m_columns.resize(n);
    } else {
        while (m_columns.size() < n)
            m_columns.emplace_back(static_cast<std::size_t>(m_rowCount), Handle{0});
    }
}

void CatalogTable::SetRowCount(int count)
{
    count = std::max(count, 0);
    if (count < m_rowCount) {
        std::erase_if(m_comments, [&](const auto& item) { return static_cast<int>(item.first >> 32) >= count; });
        std::erase_if(m_colours, [&](const auto& item) { return static_cast<int>(item.first >> 32) >= count; });
    }
    for (auto& column : m_columns) {
        column.resize(static_cast<std::size_t>(count), Handle{0});
        if (count < m_rowCount)
            column.shrink_to_fit();
    }
    m_rowCount = count;
}

void CatalogTable::ReserveText(std::size_t bytes)
{
    (void)bytes; // the chunked arena grows without copying; nothing to reserve
}

std::string_view CatalogTable::Resolve(const Handle& handle) const noexcept
{
    if (handle == 0)
        return {};
    if ((handle & InlineFlag) != 0) {
        const auto length = static_cast<std::size_t>((handle >> 56) & 0x7u);
        return {reinterpret_cast<const char*>(&handle), length};
    }
    const auto chunk = static_cast<std::size_t>(handle >> 36);
    const auto offset = static_cast<std::size_t>((handle >> 14) & 0x3FFFFFu);
    auto length = static_cast<std::size_t>(handle & 0x3FFFu);
    const Arena::Chunk& c = m_arena->Chunks[chunk];
    if (length == LongLength)
        length = c.Size;
    return {c.Data.get() + offset, length};
}

CatalogTable::Handle CatalogTable::Store(std::string_view text)
{
    if (text.empty())
        return 0;
    if (text.size() <= InlineMax) {
        // Built in a register: copying into the handle's memory and reading it back as a whole
        // stalls store forwarding, and this runs once per cell of every load.
        Handle handle = InlineFlag | (static_cast<std::uint64_t>(text.size()) << 56);
        for (std::size_t i = 0; i < text.size(); ++i)
            handle |= static_cast<std::uint64_t>(static_cast<unsigned char>(text[i])) << (8 * i);
        return handle;
    }
    const bool dedicated = text.size() >= LongLength;
    const auto [chunk, offset] = m_arena->Add(text, dedicated);
    const std::uint64_t length = dedicated ? LongLength : text.size();
    return (static_cast<std::uint64_t>(chunk) << 36) | (static_cast<std::uint64_t>(offset) << 14) | length;
}

std::string_view CatalogTable::Cell(int col, int row) const noexcept
{
    if (!Inside(col, row))
        return {};
    return Resolve(m_columns[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)]);
}

void CatalogTable::SetCell(int col, int row, std::string_view text)
{
    if (!Inside(col, row))
        return;
    m_columns[static_cast<std::size_t>(col)][static_cast<std::size_t>(row)] = Store(text);
}

std::vector<std::string> CatalogTable::RowTexts(int row) const
{
    std::vector<std::string> texts;
    texts.reserve(m_columns.size());
    for (int c = 0; c < ColCount(); ++c)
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

void CatalogTable::SetRowTexts(int row, const std::vector<std::string>& texts)
{
    const int n = std::min(ColCount(), static_cast<int>(texts.size()));
    for (int c = 0; c < n; ++c)
        SetCell(c, row, texts[static_cast<std::size_t>(c)]);
}

bool CatalogTable::RowIsEmpty(int row) const noexcept
{
    for (int c = 1; c < ColCount(); ++c)
        if (!Cell(c, row).empty())
            return false;
    return true;
}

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
    const auto it = m_colours.find(Key(col, row));
    return it == m_colours.end() ? NoColour : it->second;
}

void CatalogTable::SetCellColour(int col, int row, Colour colour)
{
    if (!Inside(col, row))
        return;
    if (colour == NoColour)
        m_colours.erase(Key(col, row));
    else
        m_colours[Key(col, row)] = colour;
}

void CatalogTable::SetRowColour(int row, Colour colour)
{
    for (int c = 1; c < ColCount(); ++c)
        SetCellColour(c, row, colour);
}

void CatalogTable::ClearCells()
{
    for (auto& column : m_columns)
        std::fill(column.begin(), column.end(), Handle{0});
    m_arena = std::make_unique<Arena>();
    m_comments.clear();
    m_colours.clear();
}

void CatalogTable::ClearColumns(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, ColCount() - 1);
    for (int c = first; c <= last; ++c) {
        auto& column = m_columns[static_cast<std::size_t>(c)];
        std::fill(column.begin(), column.end(), Handle{0});
    }
    const auto inRange = [&](const auto& item) {
        const auto c = static_cast<int>(item.first & 0xFFFFFFFFu);
        return c >= first && c <= last;
    };
    std::erase_if(m_comments, inRange);
    std::erase_if(m_colours, inRange);
}

namespace {

// Old index -> new index after removing the marked ones; -1 for the removed.
std::vector<int> Compaction(int count, const std::vector<bool>& removed)
{
    std::vector<int> next(static_cast<std::size_t>(count));
    int kept = 0;
    for (std::size_t i = 0; i < next.size(); ++i)
        next[i] = removed[i] ? -1 : kept++;
    return next;
}

std::vector<int> Identity(int count)
{
    std::vector<int> same(static_cast<std::size_t>(std::max(count, 0)));
    for (std::size_t i = 0; i < same.size(); ++i)
        same[i] = static_cast<int>(i);
    return same;
}

template <typename Map> Map Remapped(Map& map, const std::vector<int>& newCol, const std::vector<int>& newRow)
{
    Map moved;
    moved.reserve(map.size());
    for (auto& [key, value] : map) {
        const auto col = static_cast<std::size_t>(key & 0xFFFFFFFFu);
        const auto row = static_cast<std::size_t>(key >> 32);
        if (col >= newCol.size() || row >= newRow.size() || newCol[col] < 0 || newRow[row] < 0)
            continue;
        const std::uint64_t to = (static_cast<std::uint64_t>(static_cast<std::uint32_t>(newRow[row])) << 32) |
                                 static_cast<std::uint32_t>(newCol[col]);
        moved.emplace(to, std::move(value));
    }
    return moved;
}

} // namespace

void CatalogTable::RemapProperties(const std::vector<int>& newCol, const std::vector<int>& newRow)
{
    if (!m_comments.empty())
        m_comments = Remapped(m_comments, newCol, newRow);
    if (!m_colours.empty())
        m_colours = Remapped(m_colours, newCol, newRow);
}

void CatalogTable::RemoveRows(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, m_rowCount - 1);
    if (first > last)
        return;
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(last - first + 1));
    for (int r = first; r <= last; ++r)
        rows.push_back(r);
    RemoveRows(rows);
}

void CatalogTable::RemoveRows(const std::vector<int>& rows)
{
    std::vector<bool> removed(static_cast<std::size_t>(m_rowCount), false);
    bool any = false;
    for (const int r : rows)
        if (r >= 0 && r < m_rowCount) {
            removed[static_cast<std::size_t>(r)] = true;
            any = true;
        }
    if (!any)
        return;
    const std::vector<int> newRow = Compaction(m_rowCount, removed);
    for (auto& column : m_columns) {
        std::size_t kept = 0;
        for (std::size_t r = 0; r < column.size(); ++r)
            if (newRow[r] >= 0)
                column[kept++] = column[r];
        column.resize(kept);
        column.shrink_to_fit();
    }
    RemapProperties(Identity(ColCount()), newRow);
    m_rowCount = static_cast<int>(std::count_if(newRow.begin(), newRow.end(), [](int i) { return i >= 0; }));
}

void CatalogTable::RemoveColumns(int first, int last)
{
    first = std::max(first, 0);
    last = std::min(last, ColCount() - 1);
    if (first > last)
        return;
    std::vector<int> cols;
    cols.reserve(static_cast<std::size_t>(last - first + 1));
    for (int c = first; c <= last; ++c)
        cols.push_back(c);
    RemoveColumns(cols);
}

void CatalogTable::RemoveColumns(const std::vector<int>& cols)
{
    std::vector<bool> removed(m_columns.size(), false);
    bool any = false;
    for (const int c : cols)
        if (c >= 0 && c < ColCount()) {
            removed[static_cast<std::size_t>(c)] = true;
            any = true;
        }
    if (!any)
        return;
    const std::vector<int> newCol = Compaction(ColCount(), removed);
    std::size_t kept = 0;
    for (std::size_t c = 0; c < m_columns.size(); ++c)
        if (newCol[c] >= 0) {
            if (kept != c) // a self-move would empty the column
                m_columns[kept] = std::move(m_columns[c]);
            ++kept;
        }
    m_columns.resize(kept);
    RemapProperties(newCol, Identity(m_rowCount));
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
    std::vector<Handle> moved(order.size());
    for (auto& column : m_columns) {
        for (std::size_t r = 0; r < order.size(); ++r)
            moved[r] = column[static_cast<std::size_t>(order[r])];
        column.swap(moved);
    }
    RemapProperties(Identity(ColCount()), newRow);
    return true;
}

std::size_t CatalogTable::MemoryUsage() const noexcept
{
    std::size_t bytes = sizeof(*this) + m_columns.capacity() * sizeof(m_columns[0]);
    for (const auto& column : m_columns)
        bytes += column.capacity() * sizeof(Handle);
    for (const auto& chunk : m_arena->Chunks)
        bytes += chunk.Size; // untouched capacity is never paged in
    for (const auto& item : m_comments)
        bytes += sizeof(item) + item.second.capacity();
    bytes += m_colours.size() * (sizeof(std::uint64_t) + sizeof(Colour) + 16);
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
    for (int c = 1; c < table.ColCount(); ++c)
        table.SetCell(c, 0, std::to_string(c));
    for (int r = 1; r < table.RowCount(); ++r)
        table.SetCell(0, r, std::to_string(r));
    table.SetCell(0, 0, {});
}

} // namespace orvantis::catalog
