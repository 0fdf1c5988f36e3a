#pragma once

// Column widths of a grid, kept sparsely: one width shared by every column plus the columns that
// differ from it. A table of 20 M columns spread evenly costs a few bytes, not 8 per column; the
// memory follows the columns given a width of their own (by hand, or by fitting).

#include <cstdint>
#include <vector>

namespace orvantis::app {

class ColumnWidths
{
  public:
    // count columns, all width pixels wide (>= 0); own widths are dropped.
    void Reset(int count, int width);

    int Count() const noexcept { return m_count; }
    int SharedWidth() const noexcept { return m_shared; }
    // col in [0, Count()).
    int Width(int col) const;
    // Left edge of col in [0, Count()]; Position(Count()) is the total width.
    std::int64_t Position(int col) const;
    std::int64_t Total() const { return Position(m_count); }
    // The column whose span holds x, or -1 when x lies before the first or past the last column.
    int ColumnAt(std::int64_t x) const;

    // col in [0, Count()), width >= 0. Setting columns in ascending order costs O(1) each.
    void SetWidth(int col, int width);

  private:
    // Index of the first own width at or after col.
    std::size_t Lower(int col) const;

    int m_count = 0;
    int m_shared = 0;
    std::vector<int> m_cols;   // ascending columns with a width of their own
    std::vector<int> m_widths; // their widths
    // m_before[i]: the sum of (width - shared) over the first i own widths; one more than m_cols.
    std::vector<std::int64_t> m_before{0};
};

} // namespace orvantis::app
