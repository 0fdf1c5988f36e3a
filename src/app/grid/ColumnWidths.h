#pragma once

// Column widths of a grid, kept as runs of neighbouring columns of the same width. A table of 20 M
// columns spread evenly is one run, not 8 bytes per column, and fitting every column to its text
// costs one run per change of width from one column to the next; the memory follows the widths
// given, not the columns.

#include <cstdint>
#include <vector>

namespace orvantis::app {

class ColumnWidths
{
  public:
    // count columns, all width pixels wide (>= 0).
    void Reset(int count, int width);

    int Count() const noexcept { return m_count; }
    // The width the last Reset gave every column.
    int SharedWidth() const noexcept { return m_shared; }
    // col in [0, Count()).
    int Width(int col) const;
    // Left edge of col in [0, Count()]; Position(Count()) is the total width.
    std::int64_t Position(int col) const;
    std::int64_t Total() const { return Position(m_count); }
    // The column whose span holds x, or -1 when x lies before the first or past the last column.
    // Columns of width 0 hold no x.
    int ColumnAt(std::int64_t x) const;

    // col in [0, Count()), width >= 0. Setting columns in ascending order costs O(1) each.
    void SetWidth(int col, int width);
    // Runs of equal width kept (for tests of the memory it takes).
    std::size_t Runs() const noexcept { return m_starts.size(); }

  private:
    // Index of the run holding col.
    std::size_t RunOf(int col) const;
    int RunEnd(std::size_t run) const;
    // Positions of the runs from run on, after a change there.
    void Reposition(std::size_t run);

    int m_count = 0;
    int m_shared = 0;
    std::vector<int> m_starts;             // first column of each run, ascending, the first 0
    std::vector<int> m_widths;             // width of each run's columns, neighbours differ
    std::vector<std::int64_t> m_positions; // left edge of each run
};

} // namespace orvantis::app
