#include "ColumnWidths.h"

#include <algorithm>

namespace orvantis::app {

void ColumnWidths::Reset(int count, int width)
{
    m_count = std::max(0, count);
    m_shared = std::max(0, width);
    m_cols.clear();
    m_widths.clear();
    m_before.assign(1, 0);
    m_cols.shrink_to_fit();
    m_widths.shrink_to_fit();
    m_before.shrink_to_fit();
}

std::size_t ColumnWidths::Lower(int col) const
{
    return static_cast<std::size_t>(std::lower_bound(m_cols.begin(), m_cols.end(), col) - m_cols.begin());
}

int ColumnWidths::Width(int col) const
{
    const std::size_t i = Lower(col);
    return i < m_cols.size() && m_cols[i] == col ? m_widths[i] : m_shared;
}

std::int64_t ColumnWidths::Position(int col) const
{
    col = std::clamp(col, 0, m_count);
    return static_cast<std::int64_t>(col) * m_shared + m_before[Lower(col)];
}

int ColumnWidths::ColumnAt(std::int64_t x) const
{
    if (x < 0 || m_count == 0 || x >= Total())
        return -1;
    // The last column starting at or before x; zero-width columns are skipped over.
    int low = 0;
    int high = m_count - 1;
    while (low < high) {
        const int mid = low + (high - low + 1) / 2;
        if (Position(mid) <= x)
            low = mid;
        else
            high = mid - 1;
    }
    return low;
}

void ColumnWidths::SetWidth(int col, int width)
{
    if (col < 0 || col >= m_count)
        return;
    width = std::max(0, width);
    const std::size_t i = Lower(col);
    const bool own = i < m_cols.size() && m_cols[i] == col;
    if (own && width != m_shared) {
        m_widths[i] = width;
    } else if (own) {
        m_cols.erase(m_cols.begin() + static_cast<std::ptrdiff_t>(i));
        m_widths.erase(m_widths.begin() + static_cast<std::ptrdiff_t>(i));
        m_before.pop_back();
    } else if (width != m_shared) {
        m_cols.insert(m_cols.begin() + static_cast<std::ptrdiff_t>(i), col);
        m_widths.insert(m_widths.begin() + static_cast<std::ptrdiff_t>(i), width);
        m_before.push_back(0);
    } else {
        return;
    }
    for (std::size_t k = i; k < m_cols.size(); ++k)
        m_before[k + 1] = m_before[k] + (m_widths[k] - m_shared);
}

} // namespace orvantis::app
