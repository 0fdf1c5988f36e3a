/*
 * Stores column widths as runs of equal width, so a huge table with uniform columns costs one
 * entry. Parallel vectors hold each run's first column, its width and its x position, with starts
 * ascending from 0 and positions cumulative. Width, Position and ColumnAt find a run by binary
 * search and multiply within it. SetWidth splits a run around one column, merges equal neighbours
 * and recomputes the positions that follow.
 */
#include "grid/ColumnWidths.h"

#include <algorithm>

namespace orvantis::app {

void ColumnWidths::Reset(int count, int width)
{
    m_count = std::max(0, count);
    m_shared = std::max(0, width);
    m_starts.clear();
    m_widths.clear();
    m_positions.clear();
    // shrink_to_fit releases the memory of a heavily split previous layout.
    m_starts.shrink_to_fit();
    m_widths.shrink_to_fit();
    m_positions.shrink_to_fit();
    if (m_count > 0) {
        m_starts.push_back(0);
        m_widths.push_back(m_shared);
        m_positions.push_back(0);
    }
}

std::size_t ColumnWidths::RunOf(int col) const
{
    // Finds the last run starting at or before col; callers keep col within 0..m_count - 1, so the
    // result is never below 0.
    return static_cast<std::size_t>(std::upper_bound(m_starts.begin(), m_starts.end(), col) - m_starts.begin()) - 1;
}

int ColumnWidths::RunEnd(std::size_t run) const
{
    return run + 1 < m_starts.size() ? m_starts[run + 1] : m_count;
}

int ColumnWidths::Width(int col) const
{
    if (col < 0 || col >= m_count)
        return 0;
    return m_widths[RunOf(col)];
}

std::int64_t ColumnWidths::Position(int col) const
{
    if (m_count == 0)
        return 0;
    // col may equal m_count, which gives the right edge of the last column, that is the total
    // width.
    col = std::clamp(col, 0, m_count);
    const std::size_t run = RunOf(std::min(col, m_count - 1));
    return m_positions[run] + static_cast<std::int64_t>(col - m_starts[run]) * m_widths[run];
}

int ColumnWidths::ColumnAt(std::int64_t x) const
{
    if (x < 0 || m_count == 0 || x >= Total())
        return -1;
    // The last run starting at or before x: a run of width 0 shares its start with the next one.
    const std::size_t run =
        static_cast<std::size_t>(std::upper_bound(m_positions.begin(), m_positions.end(), x) - m_positions.begin()) - 1;
    return m_starts[run] + static_cast<int>((x - m_positions[run]) / m_widths[run]);
}

void ColumnWidths::SetWidth(int col, int width)
{
    if (col < 0 || col >= m_count)
        return;
    width = std::max(0, width);
    std::size_t run = RunOf(col);
    const int old = m_widths[run];
    if (old == width)
        return;
    const int start = m_starts[run];
    const int end = RunEnd(run);
    const auto at = [](std::size_t i) { return static_cast<std::ptrdiff_t>(i); };
    // Split the run around col: [start, col) old, [col] new, [col + 1, end) old.
    if (col + 1 < end) {
        m_starts.insert(m_starts.begin() + at(run + 1), col + 1);
        m_widths.insert(m_widths.begin() + at(run + 1), old);
        m_positions.insert(m_positions.begin() + at(run + 1), 0);
    }
    if (col > start) {
        ++run;
        m_starts.insert(m_starts.begin() + at(run), col);
        m_widths.insert(m_widths.begin() + at(run), width);
        m_positions.insert(m_positions.begin() + at(run), 0);
    } else {
        m_widths[run] = width;
    }
    // Merge with neighbours of the same width.
    if (run + 1 < m_starts.size() && m_widths[run + 1] == width) {
        m_starts.erase(m_starts.begin() + at(run + 1));
        m_widths.erase(m_widths.begin() + at(run + 1));
        m_positions.erase(m_positions.begin() + at(run + 1));
    }
    if (run > 0 && m_widths[run - 1] == width) {
        m_starts.erase(m_starts.begin() + at(run));
        m_widths.erase(m_widths.begin() + at(run));
        m_positions.erase(m_positions.begin() + at(run));
        --run;
    }
    // Reposition starts at run itself, because its start may have moved after a merge; earlier
    // runs are unchanged.
    Reposition(run);
}

void ColumnWidths::Reposition(std::size_t run)
{
    // Run 0 always sits at 0, so recomputing begins no earlier than run 1.
    for (std::size_t i = std::max<std::size_t>(run, 1); i < m_starts.size(); ++i)
        m_positions[i] =
            m_positions[i - 1] + static_cast<std::int64_t>(m_starts[i] - m_starts[i - 1]) * m_widths[i - 1];
}

} // namespace orvantis::app
