#pragma once

// catalog/ holds the table and what works on tables only: the table itself (its storage in
// CatalogPages, its whole-table edits in TableEdits.cpp, the shared row and column numbers in
// CatalogLabels), row sorting (RowSorting), the texts of a block for the clipboard and the find
// (TableText), sums over result cells (CellSum) and the columns a side reads (ColumnDetection).
// Files are read and written in formats/.
//
// A rectangle of Windows-1251 text cells with one fixed header row (row 0) and one fixed
// row-number column (column 0). Cells may carry a comment and a background colour.
//
// Memory follows the cells present, whatever the shape: each row keeps only its cells up to its
// last non-empty one (a ragged row), packed as length-prefixed texts in pages of 64 rows; rows
// and pages without text cost next to nothing, and the numbers of a numbered header row and
// row-number column are shared decimal texts made on demand. A table takes roughly the bytes of
// the .csv it came from. Copies share pages until one side writes (copy on write).
//
// Thread-safety: const members may run on several threads at once; a change needs the table to
// itself. A run works on its own copy (cheap, see above).

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvantis::catalog {

// 0xRRGGBB; NoColour means "no colour of its own".
using Colour = std::uint32_t;
inline constexpr Colour NoColour = 0xFFFFFFFFu;

namespace detail {
class LabelPool;
struct Page;
} // namespace detail

// The cells of one row, built left to right and put into a table at once with SetRow. Building a
// row this way costs its length once; SetCell on a row of thousands of cells costs the row each time.
class RowCells
{
  public:
    void Add(std::string_view text); // the next column's text
    void Clear() noexcept;
    int Count() const noexcept { return m_count; } // columns added so far

  private:
    friend class CatalogTable;
    void AddNumber(std::uint32_t n); // a shared decimal label
    void AddEncoded(std::string_view cell, bool empty);

    std::string m_bytes;              // length-prefixed cells
    std::vector<std::size_t> m_marks; // offset of cell 64, 128, ...
    int m_count = 0;
    int m_keptCount = 0; // up to the last non-empty cell
    std::size_t m_keptBytes = 0;
};

class CatalogTable
{
  public:
    CatalogTable(); // the empty shape: 2 x 2
    CatalogTable(const CatalogTable& other);
    CatalogTable& operator=(const CatalogTable& other);
    CatalogTable(CatalogTable&&) noexcept;
    CatalogTable& operator=(CatalogTable&&) noexcept;
    ~CatalogTable();

    int ColCount() const noexcept { return m_colCount; }
    int RowCount() const noexcept { return m_rowCount; }
    // Growing keeps existing cells (new ones are empty); shrinking drops the cells beyond.
    void SetColCount(int count);
    void SetRowCount(int count);

    // Cell text exactly as stored. Out-of-range cells read as empty. The view stays valid until
    // the table is next changed.
    std::string_view Cell(int col, int row) const;
    std::string CellText(int col, int row) const { return std::string(Cell(col, row)); }
    // Writing outside the table is ignored.
    void SetCell(int col, int row, std::string_view text);

    // Replaces the whole row with the given cells (cells beyond them become empty; cells beyond
    // the column count are ignored).
    void SetRow(int row, const RowCells& cells);
    // Sets cells 0..n-1 of the row to those of the source row, n = the smaller column count;
    // cells beyond n keep their texts. Comments are not copied.
    void SetRowFrom(int row, const CatalogTable& source, int sourceRow);

    std::vector<std::string> RowTexts(int row) const;
    std::vector<std::string> ColumnTexts(int col) const;
    // Sets cells 0.. of the row from the list; texts beyond the column count are ignored.
    void SetRowTexts(int row, const std::vector<std::string>& texts);
    // True when every cell of the row right of column 0 is empty.
    bool RowIsEmpty(int row) const;
    // The last column of the row whose text is not empty; -1 when the whole row is empty.
    // Costs the row's stored cells, not the column count.
    int LastTextColumn(int row) const;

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

    // Colour shown in a cell: its own colour, or the colour of its row, or NoColour.
    Colour CellColour(int col, int row) const;
    void SetCellColour(int col, int row, Colour colour); // NoColour clears
    // Colours every non-fixed cell of the row, replacing their own colours (NoColour clears them).
    void SetRowColour(int row, Colour colour);
    bool HasColours() const noexcept { return !m_cellColours.empty() || !m_rowColours.empty(); }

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

    // Numbers the header row (cell (c, 0) = c for c >= 1) and the row-number column (cell (0, r)
    // = r for r >= 1) and empties the corner. Rows or columns added later are not numbered.
    void NumberHeaderAndRows();

    // Bytes held by the table (pages, labels made so far, comments, colours); for benchmarks.
    std::size_t MemoryUsage() const noexcept;

  private:
    struct RowColour
    {
        Colour Value = NoColour;
        int First = 1; // columns First..End-1 carry it
        int End = 1;
    };
    using PagePtr = std::shared_ptr<detail::Page>;

    static std::uint64_t Key(int col, int row) noexcept
    {
        return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(row)) << 32) | static_cast<std::uint32_t>(col);
    }
    bool Inside(int col, int row) const noexcept
    {
        return col >= 0 && row >= 0 && col < m_colCount && row < m_rowCount;
    }
    bool RowNumbered(int row) const noexcept { return row >= 1 && row < m_numberedRowsEnd; }
    bool ColNumbered(int col) const noexcept { return col >= 1 && col < m_numberedColsEnd; }
    std::string_view RecordOf(int row) const noexcept;
    const std::vector<std::size_t>* MarksOf(int row) const noexcept;
    detail::Page& MutablePage(int row);
    void StoreRow(int row, const RowCells& cells);
    RowCells CellsOf(int row) const;
    const detail::LabelPool& Labels();
    // Writes the shared numbers into the cells, so that edits can move them like any text.
    void MaterializeRowNumbers();
    void MaterializeColumnNumbers();
    template <typename F> void RewriteRows(bool visitEmptyPages, F transform);
    void RebuildRows(const std::vector<int>& order);
    void RemapProperties(const std::vector<int>& newCol, const std::vector<int>& newRow);
    void SplitRowColours(int first, int last);

    int m_colCount = 0;
    int m_rowCount = 0;
    int m_numberedRowsEnd = 0;    // rows 1..end-1 show their number without storing it
    int m_numberedColsEnd = 0;    // likewise the header cells of columns 1..end-1
    std::vector<PagePtr> m_pages; // null: every row of the page is empty
    std::shared_ptr<const detail::LabelPool> m_labels;
    std::unordered_map<std::uint64_t, std::string> m_comments;
    std::map<std::uint64_t, Colour> m_cellColours; // ordered row by row
    std::unordered_map<int, RowColour> m_rowColours;
};

// The empty shape: every cell and cell property cleared, 2 rows and 2 columns.
void ClearGrid(CatalogTable& table);

// Writes the numbered header row (cell (c, 0) = c for c >= 1), the row-number column
// (cell (0, r) = r for r >= 1) and an empty corner.
void NumberHeaderAndRows(CatalogTable& table);

} // namespace orvantis::catalog
