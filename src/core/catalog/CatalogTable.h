#pragma once

// A rectangle of Windows-1251 text cells with one fixed header row (row 0) and one fixed
// row-number column (column 0). Cells may carry a comment and a background colour.
// Stored compactly (one 8-byte handle per cell, short texts inline, the rest in a chunked
// arena) so that a million-row catalogue fits in little more than its file size.
// Not thread-safe; a run works on its own snapshot or on a table nobody else touches.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvantis::catalog {

// 0xRRGGBB; NoColour means "no colour of its own".
using Colour = std::uint32_t;
inline constexpr Colour NoColour = 0xFFFFFFFFu;

class CatalogTable
{
  public:
    CatalogTable(); // the empty shape: 2 x 2
    CatalogTable(const CatalogTable& other);
    CatalogTable& operator=(const CatalogTable& other);
    CatalogTable(CatalogTable&&) noexcept;
    CatalogTable& operator=(CatalogTable&&) noexcept;
    ~CatalogTable();

    int ColCount() const noexcept { return static_cast<int>(m_columns.size()); }
    int RowCount() const noexcept { return m_rowCount; }
    // Growing keeps existing cells (new ones are empty); shrinking drops the cells beyond.
    void SetColCount(int count);
    void SetRowCount(int count);
    // Reserves room for texts (bytes) so that a loader does not grow the arena step by step.
    void ReserveText(std::size_t bytes);

    // Cell text exactly as stored. Out-of-range cells read as empty. The view stays valid until
    // the table is next changed.
    std::string_view Cell(int col, int row) const noexcept;
    std::string CellText(int col, int row) const { return std::string(Cell(col, row)); }
    // Writing outside the table is ignored.
    void SetCell(int col, int row, std::string_view text);

    std::vector<std::string> RowTexts(int row) const;
    std::vector<std::string> ColumnTexts(int col) const;
    // Sets cells 0.. of the row from the list; texts beyond the column count are ignored.
    void SetRowTexts(int row, const std::vector<std::string>& texts);
    // True when every cell of the row right of column 0 is empty.
    bool RowIsEmpty(int row) const noexcept;

    bool HasComment(int col, int row) const;
    std::string_view Comment(int col, int row) const; // empty when none
    void SetComment(int col, int row, std::string_view text);
    void RemoveComment(int col, int row);
    std::size_t CommentCount() const noexcept { return m_comments.size(); }
    // Calls f(col, row, text) for every comment, in no particular order.
    template <typename F> void ForEachComment(F&& f) const
    {
        for (const auto& [key, text] : m_comments)
            f(static_cast<int>(key & 0xFFFFFFFFu), static_cast<int>(key >> 32), std::string_view(text));
    }

    // Colour shown in a cell: its own colour, or NoColour.
    Colour CellColour(int col, int row) const;
    void SetCellColour(int col, int row, Colour colour); // NoColour clears
    // Colours every non-fixed cell of the row (NoColour clears them).
    void SetRowColour(int row, Colour colour);
    bool HasColours() const noexcept { return !m_colours.empty(); }

    // Clears texts, comments and colours; keeps the shape.
    void ClearCells();
    // Clears texts, comments and colours of columns first..last (inclusive, clipped to the table).
    void ClearColumns(int first, int last);

    // Removing rows or columns: the ones after move up or left, keeping their texts, comments
    // and colours (row-number and header texts included, so the numbers show gaps). Indices
    // outside the table are ignored; a set may be in any order and hold duplicates.
    void RemoveRows(int first, int last); // inclusive
    void RemoveRows(const std::vector<int>& rows);
    void RemoveColumns(int first, int last); // inclusive
    void RemoveColumns(const std::vector<int>& cols);
    // Row r of the result is the old row order[r], with its comments and colours. Returns false
    // and changes nothing unless order is a permutation of 0..RowCount()-1.
    [[nodiscard]] bool ReorderRows(const std::vector<int>& order);

    // Bytes held by the table (handles, arena, comments, colours); for benchmarks.
    std::size_t MemoryUsage() const noexcept;

  private:
    using Handle = std::uint64_t;
    struct Arena;

    static std::uint64_t Key(int col, int row) noexcept
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) | static_cast<std::uint32_t>(col);
    }
    bool Inside(int col, int row) const noexcept
    {
        return col >= 0 && row >= 0 && col < ColCount() && row < m_rowCount;
    }
    // newRow/newCol: old index -> new index, -1 where the row or column goes away.
    void RemapProperties(const std::vector<int>& newCol, const std::vector<int>& newRow);
    std::string_view Resolve(const Handle& handle) const noexcept;
    Handle Store(std::string_view text);

    std::vector<std::vector<Handle>> m_columns; // column-major: adding a column never moves the others
    int m_rowCount = 0;
    std::unique_ptr<Arena> m_arena;
    std::unordered_map<std::uint64_t, std::string> m_comments;
    std::unordered_map<std::uint64_t, Colour> m_colours;
};

// The empty shape: every cell and cell property cleared, 2 rows and 2 columns.
void ClearGrid(CatalogTable& table);

// Writes the numbered header row (cell (c, 0) = c for c >= 1), the row-number column
// (cell (0, r) = r for r >= 1) and an empty corner.
void NumberHeaderAndRows(CatalogTable& table);

} // namespace orvantis::catalog
